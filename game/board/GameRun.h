#pragma once

#include <list>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Animation;
class Node;
class Ref;
class Scene;
class Touch;
class Event;
} // namespace engine
class GridSprite;
class Scenes;
class SushiSprite;

// The layer of the level scene, one per level attempt. Its board half (the grids, set-up, touch and
// swap, matching and clearing, falling and refill) lives in board/; its rules half (score, goals and
// moves, the level's screen) in level/.
class GameRun : public engine::Layer {
public:
    // The level being played, counted from 0 (shown as 1..75).
    static int curlev;
    // The level layer that is alive, if any.
    static GameRun* gameRun;
    // Request to close the open in-level offer on the next frame.
    static bool isShowTwoView;
    // The score of the level just played, and the score that counts as 100 %.
    static int score;
    static int maxScore;
    // How many piece types this level draws from, and which.
    static int m_colorType;
    static int colorTypeArray[8];

    static GameRun* create();
    // A scene holding a new level layer for curlev, stored in gameRun; null when the level file has
    // no record for curlev.
    static engine::Scene* createScene();
    bool init() override;
    ~GameRun() override;

    // Takes the record of level id from the level list into curScenesData; false when there is none.
    static bool getCurScenes(int id);

    // Scene changes, each run from a one-shot timer of 0 s.
    static void gotoSelectView(float dt);
    static void gotoMySelf(float dt);

    // --- board model ---
    static bool isNoMoveBlock(int kind);
    static bool isNoFrame(GridSprite* block);
    // Appends the horizontal line through piece: the piece, its left run nearest first, its right run.
    void getColChain(SushiSprite* piece, std::list<SushiSprite*>& line);
    // Appends the vertical line through piece; marked or ignored pieces stop the walk.
    void getRowChain(SushiSprite* piece, std::list<SushiSprite*>& line);
    SushiSprite* sushiAt(int row, int col) const;
    GridSprite* blockAt(int row, int col) const;

    // --- set-up ---
    void initData();
    void initJellyType();
    void initSushiSeq();
    void startGame();
    void startGameMatrix(float dt);
    void initBlockMatrix();
    void createTSFloor(int row, int col);
    void createFrame(int row, int col);
    void createNullFrameJiao(int row, int col);
    void initMatrix();
    void createAndDropSushi(int row, int col);
    void startNoConnect();
    void againMove(SushiSprite* piece);
    engine::Vec2 positionOfItem(int row, int col) const;
    engine::Vec2 posBlockStart(int row, int col) const;

    // --- touch and swap ---
    void registerTouch();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    SushiSprite* sushiOfPoint(const engine::Vec2& point);
    // (centre x, centre y, width, height): left and bottom edges inside, right and top outside.
    static bool pointInRect(const engine::Vec2& point, const engine::Rect& rect);
    void swapSushi();

    // --- matching and clearing ---
    void checkAndRemoveChain();
    void markRemove(SushiSprite* piece);
    void markBlockRemove(SushiSprite* piece);
    void removeSushi();
    void removeSushi2();
    void removeGridBlock();
    void explodeSushi(SushiSprite* piece);
    void actionEndCallback(engine::Node* piece);
    void explodeSpecialH(const engine::Vec2& position);
    void explodeSpecialV(const engine::Vec2& position);
    void explodeGridBlock(GridSprite* block);

    // --- falling, sliding and refill ---
    void update(float dt) override;
    void fillVacancies();
    void chechSlant();
    void slantMoveSushi(int row, int col);

    // --- level rules (score, goals and moves, level end, props, boss, screen) ---
    void addScore(std::list<SushiSprite*> chain);
    // Redraws the score, stars, moves and prop counts of the head-up display; null does nothing.
    void refreshAllNumberData(engine::Node* layout);
    static void setTextBMFont(engine::Node* label, int n);
    static void setTextBMFontAndSymbol(engine::Node* label, int n);
    void addBaseScore();
    void clearMultiple(std::list<SushiSprite*> chain);
    void addMultiple(std::list<SushiSprite*> chain);
    void subStep(int n);
    void judgeInIcon(SushiSprite* piece);
    void judgeSushiInHero(SushiSprite* piece);
    void addIconNum(int n, int i);
    bool judgeSucceed();
    void judgeFail();
    void targetView(float dt);
    void showBoss(float dt);
    void initView();
    void initBossView();
    void eatBeanManRun();
    void GoundBoomBlock(SushiSprite* piece);
    void randomBoom();
    void propSpoon(SushiSprite* piece);
    void propEatBeanMan(SushiSprite* piece);
    void propMagicStick(SushiSprite* piece);
    void propRainbowBlock(SushiSprite* piece);
    engine::Node* lizi(engine::Node* node, const std::string& file);
    engine::Node* liziVec2(const engine::Vec2& position, const std::string& file);

    // Board members.
    SushiSprite** matrix = nullptr;
    GridSprite** blockMatrix = nullptr;
    int colNum = 0;
    int rowNum = 0;
    float originX = 0;
    float originY = 0;
    bool canTouch = true;
    SushiSprite* firstSushi = nullptr;
    SushiSprite* secondSushi = nullptr;
    bool isBusy = true;
    bool needRefill = false;
    int slantPasses = 0;
    int* sushiSeq = nullptr;
    engine::Animation* propEffect = nullptr;

    // Rules members used by the board.
    int taskList[4][2] = {};
    int taskCount = 0;
    int iconTypeNum[4] = {};
    int stepLeft = 0;
    int stepNum = 0;
    bool isReady = false;
    bool isBoss = false;
    bool isJiangLi = false;
    bool propOn[5] = {};
    bool isEatBeanRun = false;
    int eatBeanRow = -1;
    engine::Node* rootLayout = nullptr;

private:
    float _windowWidth = 540;
    float _windowHeight = 960;
};
