#pragma once

#include <list>
#include <memory>
#include <string>

#include "engine/scene/Event.h"
#include "engine/scene/Layer.h"
#include "game/board/Board.h"
#include "game/data/GoalKinds.h"
#include "game/data/Goods.h"
#include "game/level/BonusWaves.h"
#include "game/level/LevelHint.h"
#include "game/level/LevelKeys.h"
#include "game/level/LevelLessons.h"

namespace engine {
class Animation;
class Ref;
class Scene;
} // namespace engine
class Boss;
class Hero;

// The layer of the level scene, one per level attempt, and the level's rules. It owns the board
// (board/Board: the grid and the board's own rules), which draws into this layer and tells the
// level what happens through the listener `rules` (level/LevelRules, installed by the screens).
// Each section names the file that defines it.
class GameRun : public engine::Layer {
public:
    // --- Class-wide values and the level scene (level/GameRun.cpp) ---

    // The level being played, counted from 0 (shown as 1..75).
    static int curlev;
    // The level layer that is alive, if any.
    static GameRun* gameRun;
    // Request to close the open in-level offer on the next frame.
    static bool isShowTwoView;
    // The score of the level being played, and the score that counts as 100 %.
    static int score;
    static int maxScore;

    static GameRun* create();
    // A scene holding a new level layer for curlev, stored in gameRun; null when the level file has
    // no record for curlev.
    static engine::Scene* createScene();
    GameRun();
    ~GameRun() override;
    // Every level layer made from now on gets its listener from makeRules; null: no level rules.
    using RulesFactory = std::unique_ptr<BoardListener> (*)(GameRun& run);
    static void installRules(RulesFactory makeRules);
    // Reads the level and starts its board; false when the level is missing.
    bool init() override;
    // The board's frame, then a prop offer asked to close (isShowTwoView) is closed.
    void update(float dt) override;
    Board& board() { return _board; }
    const Board& board() const { return _board; }

    // --- The level rules the board's listener calls: level/ defines them (level/LevelRules.cpp) ---

    // A line or a blast was cleared: its score and multipliers (level/GameRunScore.cpp).
    void addScore(std::list<SushiSprite*> chain);
    void clearMultiple(std::list<SushiSprite*> chain);
    void addMultiple(std::list<SushiSprite*> chain);
    // A piece was taken off: 5 points (level/GameRunScore.cpp).
    void addBaseScore();
    // Redraws the score, stars, moves and prop counts of layout; null does nothing
    // (level/GameRunScore.cpp).
    void refreshAllNumberData(engine::Node* layout);
    // The stars a score earns: 40, 60 and 80 % of maxScore, the marks that the won screen saves and
    // the panel shows; none on a level without a scale (level/GameRunScore.cpp).
    static int starsForScore(int score);
    // A removed piece is credited to the goals (level/GameRunGoals.cpp) or, on a boss level, feeds
    // the hero (level/GameRunBoss.cpp).
    void judgeInIcon(SushiSprite* piece);
    void judgeSushiInHero(SushiSprite* piece);
    // One credit flight of light from a node to goal i, credited on arrival (level/GameRunGoals.cpp).
    void creditGoal(engine::Node* from, int i);
    // A swap stood: n moves are spent (level/GameRunGoals.cpp).
    void subStep(int n);
    // The settled board found no line: the win test, then the loss test (level/GameRunGoals.cpp).
    bool judgeSucceed();
    void judgeFail();
    // The settled board is still being played: moves left and the level neither won nor ending
    // (level/GameRunGoals.cpp).
    bool isStillPlaying() const;
    // The board is filled: present the goals (level/GameRunGoals.cpp) or the boss
    // (level/GameRunBoss.cpp); input is taken once that is over.
    void targetView(float dt);
    void showBoss(float dt);
    // The moves the map's booster adds to the level now starting (level/GameRunGoals.cpp).
    int boughtExtraMoves();
    // Bombs on the new board, when the map's booster was bought (level/GameRunProps.cpp).
    void placeBoughtBombs();
    // A bomb swapped into place goes off (level/GameRunProps.cpp).
    void GoundBoomBlock(SushiSprite* piece);
    // The armed prop acts on the touched piece (level/GameRunProps.cpp).
    void usePropOn(SushiSprite* piece);
    // Moves the eat-bean man on, each frame it runs; the refill waits for it (level/GameRunProps.cpp).
    void eatBeanManRun();
    // A particle effect at a node's position or at a point of the level (level/GameRunScreen.cpp).
    engine::Node* lizi(engine::Node* node, const std::string& file);
    engine::Node* liziVec2(const engine::Vec2& position, const std::string& file);

    // --- Level screen (level/GameRunScreen.cpp) ---

    // The background and the head-up display around the board, then the board starts.
    void initView();
    // Sends the panel's buttons (pause, the five props) to touchEvent.
    void initButton();
    // The panel's buttons, acting on the Ended phase once input is accepted.
    void touchEvent(engine::Ref* sender, int type);
    // Pushes the pause menu over a snapshot of the level; the level stops beneath it.
    void stopView();
    void twoViewTouchEvent(engine::Ref* sender, int type);
    // Closes the pause menu and lets the level and its music go on.
    void resumeFromPause();
    // A new scene showing a darkened still picture of the level, for an overlay to be pushed.
    engine::Scene* getTwoScene();
    // Scene changes, each run from a one-shot timer of 0 s.
    static void gotoSelectView(float dt);
    static void gotoMySelf(float dt);
    static void setTextBMFont(engine::Node* label, int n);
    static void setTextBMFontAndSymbol(engine::Node* label, int n);

    // --- Props and the bomb booster (level/GameRunProps.cpp) ---

    // Turns three random pieces that are not bombs into bombs; gives up on a board with too few.
    void randomBoom();
    void propBoomBlock(SushiSprite* piece);
    // Arm a prop from its panel button: nothing when it is armed already, its offer when none is
    // left, else one is taken from the owned count (a prop is used up when armed, not when it acts).
    void setPropSpoon();
    void setPropEatBeanMan();
    void setPropMagicStick();
    void setPropRugt();
    void setPropRainbowBlock();
    // The armed prop acts on the touched piece and is disarmed.
    void propSpoon(SushiSprite* piece);
    void propEatBeanMan(SushiSprite* piece);
    void propMagicStick(SushiSprite* piece);
    void propRainbowBlock(SushiSprite* piece);
    // Every piece whose colour a goal collects is worth one more.
    void propRugt();
    // While a prop is armed only its button can be pressed; otherwise all five can. Null does nothing.
    void setPropBtn(engine::Node* layout);
    // While a prop waits for its piece, a line over the prop bar says to tap one
    // (level/GameRunPropPrompt.cpp).
    void showPropPrompt();

    // --- Goals and moves (level/GameRunGoals.cpp) ---

    // The goal kinds' icons, kind k at k - 1.
    static const char* const taskPath[LAST_GOAL_KIND];
    // Puts the goal icons into the panel once the goal panel has gone, spinning in one by one.
    void showIcon(float dt);
    // Adds n to goal i, at most up to its target, and redraws its count.
    void addIconNum(int n, int i);
    void refreshIconData(int i);
    // Where goal i's icon sits on the panel; credit flights end there.
    engine::Vec2 goalIconPosition(int i) const;
    // Beside goal i's count, the amount it asks ("8/10"), and a tick over its icon once it is met
    // (level/GameRunGoalSight.cpp).
    void showGoalTarget(int i);
    void refreshGoalTarget(int i);

    // --- Score and multipliers (level/GameRunScore.cpp) ---

    // Raises the four neighbours of piece by one.
    void aroundSpriteAddMultiple(SushiSprite* piece);
    // After a prop purchase: closes the prop offer and redraws the running level's numbers.
    static void refreshData();
    // After the purchase of five more moves: pops the offer, adds the moves, redraws.
    static void refreshStepData();

    // --- Level end (level/GameRunEnd.cpp) ---

    // Push the won screen, or the offer of five more moves, over a snapshot of the level.
    void totalView(float dt);
    void failBuyView(float dt);

    // --- Boss battle (level/GameRunBoss.cpp) ---

    // The boss level's screen, then the board starts; the hero fires from then on.
    void initBossView();
    // The offer to weaken the boss before play, 1.2 s after its entrance; its buttons.
    void targetBossView(float dt);
    void targetBossTouchEvent(engine::Ref* sender, int type);
    // The grant of the purchase that weakens the boss to 30 %: the offer closes and play starts.
    static void refreshBuyBossHp();
    // Shrinks the answered boss offer away; a second answer finds no offer.
    void removeBossOffer();
    // One shot at the boss, every 0.3 s, while the hero has bullets.
    void heroToAttBossUpdate(float dt);
    // A shot flies, the hero holds bullets, or a removed piece is still on its way to him: the boss
    // level's end waits, as these may still hit the boss.
    bool isHeroStillShooting() const;

    // The level's own values.
    bool propOn[PROP_COUNT] = {};
    // A bonus wave is running: the board takes no touches.
    bool isJiangLi = false;
    // The eat-bean man crosses row eatBeanRow: the refill waits for him.
    bool isEatBeanRun = false;
    int eatBeanRow = -1;
    engine::Node* rootLayout = nullptr;
    // The props' effect, played where a prop acts.
    engine::Animation* propEffect = nullptr;
    // The pushed pause menu's scene; valid only while it shows.
    engine::Scene* pauseScene = nullptr;
    // The goals-met sound has played; it plays once, when the goals become met.
    bool isGoalsMetSounded = false;
    // Goal credits still flying to their icons: the loss test waits for them, so that the last move
    // that meets the goals wins.
    int goalCreditsInFlight = 0;
    // The level's end is under way: the won screen or the offer has been asked for.
    bool isLevelOver = false;
    Boss* boss = nullptr;
    Hero* hero = nullptr;
    // Removed pieces of a boss level on their way to the hero, each one bullet when it lands.
    int bulletsOnTheirWay = 0;
    // What the board tells the level (level/LevelRules), or a listener with no level rules.
    std::unique_ptr<BoardListener> rules;
    // The level's parts of their own: the keyboard and game pad, the hint, the bonus waves and the
    // lessons of the first levels.
    LevelKeys keyboard{*this};
    LevelHint hint{*this};
    BonusWaves bonusWaves{*this};
    LevelLessons lessons{*this};

private:
    // Arms prop, locks the other buttons and redraws the counts: false when it is armed already or
    // its offer opened instead (level/GameRunProps.cpp).
    bool armProp(int prop);
    // Plays movement of the prop effect at the touched piece (level/GameRunProps.cpp).
    void showPropEffect(int movement, SushiSprite* piece);

    // Loads the head-up display layoutFile over the background and shows the level number
    // (level/GameRunScreen.cpp).
    void buildScreen(const char* layoutFile, int levelLabelTag);

    Board _board;
};
