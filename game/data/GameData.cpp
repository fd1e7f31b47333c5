/*
 * Holds the player's progress as a copy in memory over a key/value store. The first getInstance(),
 * or the first one after forget(), fills the copy through readAll(); from then on the getters
 * answer from memory alone. The set operations write the field and then the store. Counters work
 * the other way round: addToCounter() and takeFromCounter() let the store do the sum and copy its
 * result back, and fall back on the memory copy only when the store reports failure.
 */
#include "game/data/GameData.h"

#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace {

// First-run value of both the life count and its maximum. The reads and the counter operations of
// a key must pass the same default, or the first change would start from another number than the
// one shown.
constexpr int DEFAULT_LIFE = 5;

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

// Indexes are written from 0, so key("level", 3) is "level3". The prefixes are the names in
// existing saves: a changed prefix makes the old entries read as missing.
std::string key(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

bool inRange(int index, int count) {
    return index >= 0 && index < count;
}

// Adds delta to the counter in the store and takes the stored sum, which also holds what another
// running copy of the game added; when the file cannot take it now, the memory copy adds alone (the
// store keeps the amount for later and has said so).
void addToCounter(const std::string& name, int& counter, int delta, int firstRunValue) {
    int stored = 0;
    if (store().addIntegerForKey(name, delta, firstRunValue, stored)) {
        counter = stored;
        return;
    }
    // Summed in 64 bits and clamped, because int overflow is undefined: 2147483647 plus 1 stays
    // 2147483647.
    const long long sum = static_cast<long long>(counter) + delta;
    counter = static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Takes amount from the counter in the store when it holds that much; when the file cannot take it
// now, the memory copy decides (and the amount waits in the store's memory for the file).
bool takeFromCounter(const std::string& name, int& counter, int amount, int firstRunValue) {
    int stored = 0;
    // Both definite answers refresh the memory copy, so a refused spend also corrects a count that
    // another copy of the game has lowered. Only Failed goes on to the decision from memory below.
    switch (store().takeIntegerForKey(name, amount, firstRunValue, stored)) {
    case engine::KeyValueStore::Take::Taken:
        counter = stored;
        return true;
    case engine::KeyValueStore::Take::NotEnough:
        counter = stored;
        return false;
    case engine::KeyValueStore::Take::Failed:
        break;
    }
    if (counter < amount) {
        return false;
    }
    // With 3 in memory and an amount of 1, this adds -1. The store gets a second try inside; if it
    // fails again, memory goes to 2.
    addToCounter(name, counter, -amount, firstRunValue);
    return true;
}

// Whole calendar seconds a double holds exactly; a life clock outside is no time the game can use.
constexpr double MAX_CLOCK_SECONDS = 9007199254740992.0;

} // namespace

GameData& GameData::slot() {
    // Never destroyed: screens keep using it until the process ends.
    static GameData* instance = new GameData();
    return *instance;
}

GameData* GameData::getInstance() {
    GameData& data = slot();
    if (data._readDue) {
        // Cleared before reading, so a getInstance() call made during readAll() would get the
        // partly filled copy instead of starting the read again.
        data._readDue = false;
        data.readAll();
    }
    return &data;
}

void GameData::forget() {
    // Only marks the copy as stale. The object stays at its address, so held pointers remain
    // valid, but they show the old values until somebody calls getInstance() again.
    slot()._readDue = true;
}

// A new stored field needs its read here; otherwise it would keep its old value after forget().
void GameData::readAll() {
    // The whole progress from one moment of the file, locked once.
    engine::KeyValueStore::ReadScope oneRead(store());
    readLevelOpen();
    readLevelGetJiangLi();
    readLevelMaxScore();
    readLevelRate();
    readLifeNum();
    readMaxLife();
    readLifeTime();
    readPropNum();
    readAppleNum();
    readZuanShiNum();
    readLastLev();
    readTeachbool();
    readHintOn();
    readEffectsOn();
}

void GameData::readHintOn() {
    _hintOn = store().getBoolForKey(HINT_KEY, true);
}

bool GameData::getHintOn() const {
    return _hintOn;
}

void GameData::saveHintOn(bool on) {
    _hintOn = on;
    store().setBoolForKey(HINT_KEY, on);
}

void GameData::readEffectsOn() {
    _effectsOn = store().getBoolForKey(EFFECTS_KEY, true);
}

bool GameData::getEffectsOn() const {
    return _effectsOn;
}

void GameData::saveEffectsOn(bool on) {
    _effectsOn = on;
    store().setBoolForKey(EFFECTS_KEY, on);
}

// Missing keys read as false for index 0 too, so on a first run no level is open until
// saveLevelOpen() is called.
void GameData::readLevelOpen() {
    for (int i = 0; i < LEVEL_NUM; ++i)
        _levelOpen[i] = store().getBoolForKey(key("level", i), false);
}

void GameData::readLevelGetJiangLi() {
    for (int i = 0; i < LEVEL_NUM; ++i)
        _levelGetJiangLi[i] = store().getBoolForKey(key("isgetjl", i), false);
}

void GameData::readLevelMaxScore() {
    for (int i = 0; i < LEVEL_NUM; ++i)
        _levelMaxScore[i] = store().getIntegerForKey(key("maxScore", i), 0);
}

void GameData::readLevelRate() {
    for (int i = 0; i < LEVEL_NUM; ++i)
        _levelRate[i] = store().getIntegerForKey(key("rate", i), 0);
}

void GameData::readLifeNum() {
    _lifeNum = store().getIntegerForKey("z_lifenum", DEFAULT_LIFE);
}

void GameData::readMaxLife() {
    _maxLife = store().getIntegerForKey("z_maxlife", DEFAULT_LIFE);
}

// A usable stored second is taken over and marked as stored. A missing or unusable one gives the
// current time with the mark left false; nothing is written here, so each later read starts from
// its own "now" until saveLifeTime() runs.
void GameData::readLifeTime() {
    // Stored as a double, which holds every whole second exactly; reading drops any fraction.
    const double now = static_cast<double>(engine::WallClock::now());
    // NaN is no value the store can hold, so it tells a missing key from every stored one.
    const double stored = store().getDoubleForKey("z_lifentime", std::nan(""));
    _lifeTimeStored = false;
    if (std::isnan(stored)) {
        _lifeTime = static_cast<std::int64_t>(now);
        return;
    }
    // The range is checked before the cast, since converting a double that does not fit the
    // integer type is undefined.
    if (std::isfinite(stored) && stored >= 0 && stored <= MAX_CLOCK_SECONDS) {
        _lifeTime = static_cast<std::int64_t>(stored);
        _lifeTimeStored = true;
        return;
    }
    std::ostringstream text;
    text << stored;
    engine::Log::message("progress: \"z_lifentime\" holds " + text.str() +
                         ", no calendar second; the life clock starts again from now");
    _lifeTime = static_cast<std::int64_t>(now);
}

void GameData::readPropNum() {
    for (int i = 0; i < PROP_NUM; ++i)
        _propNum[i] = store().getIntegerForKey(key("propnum", i), 0);
}

void GameData::readAppleNum() {
    _appleNum = store().getIntegerForKey("z_applenum", 0);
}

void GameData::readZuanShiNum() {
    _zuanShiNum = store().getIntegerForKey("z_zuanshinum", 0);
}

// A missing key gives 0, the same as a saved index 0, so this value alone cannot tell the two
// apart.
void GameData::readLastLev() {
    _lastLev = store().getIntegerForKey("z_lastlev", 0);
}

void GameData::readTeachbool() {
    for (int i = 0; i < TEACH_NUM; ++i)
        _teachbool[i] = store().getBoolForKey(key("teach", i), false);
}

// The range test comes first and short-circuits, so the table is never indexed with a stray level.
bool GameData::getLevelOpen(int level) const {
    return inRange(level, LEVEL_NUM) && _levelOpen[level];
}

void GameData::saveLevelOpen(int level) {
    if (!inRange(level, LEVEL_NUM))
        return;
    _levelOpen[level] = true;
    store().setBoolForKey(key("level", level), true);
}

bool GameData::getLevelGetJiangLi(int level) const {
    return inRange(level, LEVEL_NUM) && _levelGetJiangLi[level];
}

void GameData::saveLevelGetJiangLi(int level) {
    if (!inRange(level, LEVEL_NUM))
        return;
    _levelGetJiangLi[level] = true;
    store().setBoolForKey(key("isgetjl", level), true);
}

bool GameData::grantLevelGetJiangLi(int level) {
    if (!inRange(level, LEVEL_NUM))
        return false;
    switch (store().setBoolOnceForKey(key("isgetjl", level))) {
    case engine::KeyValueStore::Once::Set:
        _levelGetJiangLi[level] = true;
        return true;
    case engine::KeyValueStore::Once::WasSet:
        // Another copy of the game may have set the mark, so memory learns of it even though this
        // call grants nothing.
        _levelGetJiangLi[level] = true;
        return false;
    case engine::KeyValueStore::Once::Failed:
        break;
    }
    // Without an answer from the store, memory decides. Saving the mark sets it in memory as well,
    // so a second call returns false even if the store still fails.
    if (_levelGetJiangLi[level])
        return false;
    saveLevelGetJiangLi(level);
    return true;
}

int GameData::getLevelMaxScore(int level) const {
    return inRange(level, LEVEL_NUM) ? _levelMaxScore[level] : 0;
}

// Stores the score as given, without comparing: 500 after 900 leaves 500. The caller decides
// whether it is a new best.
void GameData::saveLevelMaxScore(int level, int score) {
    if (!inRange(level, LEVEL_NUM))
        return;
    _levelMaxScore[level] = score;
    store().setIntegerForKey(key("maxScore", level), score);
}

int GameData::getLevelRate(int level) const {
    return inRange(level, LEVEL_NUM) ? _levelRate[level] : 0;
}

void GameData::saveLevelRate(int level, int stars) {
    if (!inRange(level, LEVEL_NUM))
        return;
    _levelRate[level] = stars;
    store().setIntegerForKey(key("rate", level), stars);
}

int GameData::getLifeNum() const {
    return _lifeNum;
}

// Nothing here holds the sum to _maxLife: 5 lives plus 1 gives 6 even when the maximum is 5. The
// caller keeps that limit.
void GameData::saveLifeNum(int delta) {
    addToCounter("z_lifenum", _lifeNum, delta, DEFAULT_LIFE);
}

bool GameData::spendLifeNum() {
    return takeFromCounter("z_lifenum", _lifeNum, 1, DEFAULT_LIFE);
}

// Writes an absolute count, so it replaces whatever another running copy added; saveLifeNum()
// keeps such amounts.
void GameData::setLifeNum(int value) {
    _lifeNum = value;
    store().setIntegerForKey("z_lifenum", _lifeNum);
}

int GameData::getMaxLife() const {
    return _maxLife;
}

void GameData::saveMaxLife(int delta) {
    addToCounter("z_maxlife", _maxLife, delta, DEFAULT_LIFE);
}

std::int64_t GameData::getLifeTime() const {
    return _lifeTime;
}

// seconds must lie in 0..MAX_CLOCK_SECONDS, or the next readLifeTime() rejects the value and
// restarts the clock.
void GameData::saveLifeTime(std::int64_t seconds) {
    _lifeTime = seconds;
    _lifeTimeStored = true;
    store().setDoubleForKey("z_lifentime", static_cast<double>(seconds));
}

int GameData::getPropNum(int prop) const {
    return inRange(prop, PROP_NUM) ? _propNum[prop] : 0;
}

// A negative delta is applied without looking at the count, so it can go below 0; spendPropNum()
// is the operation that checks first.
void GameData::savePropNum(int prop, int delta) {
    if (!inRange(prop, PROP_NUM))
        return;
    addToCounter(key("propnum", prop), _propNum[prop], delta, 0);
}

// The range test also guards the reference to _propNum[prop], which is formed only for a valid
// prop.
bool GameData::spendPropNum(int prop, int amount) {
    return inRange(prop, PROP_NUM) && takeFromCounter(key("propnum", prop), _propNum[prop], amount, 0);
}

bool GameData::spendAppleNum(int amount) {
    return takeFromCounter("z_applenum", _appleNum, amount, 0);
}

bool GameData::spendZuanShiNum(int amount) {
    return takeFromCounter("z_zuanshinum", _zuanShiNum, amount, 0);
}

int GameData::getAppleNum() const {
    return _appleNum;
}

void GameData::saveAppleNum(int delta) {
    addToCounter("z_applenum", _appleNum, delta, 0);
}

int GameData::getZuanShiNum() const {
    return _zuanShiNum;
}

void GameData::saveZuanShiNum(int delta) {
    addToCounter("z_zuanshinum", _zuanShiNum, delta, 0);
}

int GameData::getLastLev() const {
    return _lastLev;
}

void GameData::saveLastLev(int level) {
    _lastLev = level;
    store().setIntegerForKey("z_lastlev", _lastLev);
}

bool GameData::getTeachbool(int index) const {
    return inRange(index, TEACH_NUM) && _teachbool[index];
}

// Marks go one way: no method of the class sets a lesson back to unseen.
void GameData::saveTeachbool(int index) {
    if (!inRange(index, TEACH_NUM))
        return;
    _teachbool[index] = true;
    store().setBoolForKey(key("teach", index), true);
}
