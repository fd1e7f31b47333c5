#pragma once

#include <cstdint>

#include "game/data/Campaign.h"
#include "game/data/Goods.h"

// The player's progress: open levels, best scores and stars, first-win rewards, lives and their
// clock, props, apples, diamonds, the last level won and the lessons seen. Everything is kept in
// memory and each change is written to the engine's key/value store before the call returns.
// Counters' save operations add a signed amount in the store itself, so a second running copy of the
// game on the same file never loses the other's amounts (the counter then reads the stored sum); set
// operations and per-level operations set; the spend operations and the first-win grant are checked
// against the store itself, so the second copy never spends what the first already spent. Values are
// only held to the int range (a stored value beyond it is read into it, with a message naming the
// key): callers check an amount before they spend it.
class GameData {
public:
    static constexpr int LEVEL_NUM = LEVEL_COUNT;
    static constexpr int PROP_NUM = PROP_COUNT;
    static constexpr int TEACH_NUM = 6;

    // The one instance; the first call reads every value from the store.
    static GameData* getInstance();

    // Per level, 0 to 74. An index outside the range is ignored by the save operations and reads as
    // false or 0, so a stray index can never write past the tables.
    bool getLevelOpen(int level) const;
    void saveLevelOpen(int level);
    bool getLevelGetJiangLi(int level) const;
    void saveLevelGetJiangLi(int level);
    // Marks the level's first-win reward as given; true only for the call that gave it, checked in
    // the store itself, so that two copies of the game on one save never both give it.
    bool grantLevelGetJiangLi(int level);
    int getLevelMaxScore(int level) const;
    void saveLevelMaxScore(int level, int score);
    int getLevelRate(int level) const;
    void saveLevelRate(int level, int stars);

    int getLifeNum() const;
    // Lives += delta.
    void saveLifeNum(int delta);
    // Spends one life when the store still holds one, checked and taken in the store itself, so that
    // a second copy of the game on one save can never spend a life that is gone; false, with the
    // stored count taken into memory, when there is none.
    bool spendLifeNum();
    void setLifeNum(int value);
    int getMaxLife() const;
    // Most lives += delta.
    void saveMaxLife(int delta);
    // The anchor from which lives regenerate, whole calendar seconds.
    std::int64_t getLifeTime() const;
    void saveLifeTime(std::int64_t seconds);
    // False while the anchor is only the default of a first run (the moment it was first read), not
    // yet in the store: the first screen that shows lives stores it, so that the lives spent in a
    // short first session come back while the game is closed.
    bool isLifeTimeStored() const { return _lifeTimeStored; }

    // Props 0 to 4; an index outside is ignored, as for the levels.
    int getPropNum(int prop) const;
    void savePropNum(int prop, int delta);
    int getAppleNum() const;
    void saveAppleNum(int delta);
    int getZuanShiNum() const;
    void saveZuanShiNum(int delta);
    // Spend amount when the store holds that much, checked in the store as spendLifeNum is; false,
    // with the stored count taken into memory, when it does not.
    bool spendPropNum(int prop, int amount);
    bool spendAppleNum(int amount);
    bool spendZuanShiNum(int amount);
    int getLastLev() const;
    void saveLastLev(int level);
    // Lessons 0 to 5; an index outside is ignored.
    bool getTeachbool(int index) const;
    void saveTeachbool(int index);

    // The hint that shows a swap on a board left alone; a setting of the player's, on by default.
    static constexpr const char* HINT_KEY = "z_hint";
    bool getHintOn() const;
    void saveHintOn(bool on);
    // The sound effects' switch, on by default (Audio::isEffectsOn is what plays by it).
    static constexpr const char* EFFECTS_KEY = "z_effects";
    bool getEffectsOn() const;
    void saveEffectsOn(bool on);

    // Each fills one field or table from the store, with the first-run defaults for missing keys.
    void readLevelOpen();
    void readLevelGetJiangLi();
    void readLevelMaxScore();
    void readLevelRate();
    void readLifeNum();
    void readMaxLife();
    void readLifeTime();
    void readPropNum();
    void readAppleNum();
    void readZuanShiNum();
    void readLastLev();
    void readTeachbool();
    void readHintOn();
    void readEffectsOn();
    // Every read operation in the order of the first use.
    void readAll();
    // Drops the copy in memory, as a new process starts: the next getInstance() reads the store
    // that is set then.
    static void forget();

    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

private:
    GameData() = default;
    ~GameData() = default;
    // The one instance, read or not.
    static GameData& slot();

    // The copy has not been read from the store since the start or the last forget().
    bool _readDue = true;

    bool _levelOpen[LEVEL_NUM] = {};
    bool _levelGetJiangLi[LEVEL_NUM] = {};
    int _levelMaxScore[LEVEL_NUM] = {};
    int _levelRate[LEVEL_NUM] = {};
    int _lifeNum = 0;
    int _maxLife = 0;
    std::int64_t _lifeTime = 0;
    bool _lifeTimeStored = false;
    int _propNum[PROP_NUM] = {};
    int _appleNum = 0;
    int _zuanShiNum = 0;
    int _lastLev = 0;
    bool _teachbool[TEACH_NUM] = {};
    bool _hintOn = true;
    bool _effectsOn = true;
};
