#pragma once

#include "tests/game/GameFixture.h"

#include <initializer_list>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationCache.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"
#include "game/data/Scenes.h"
#include "game/data/readJson.h"

// The game with hand-made level records: each record is appended to the level list for the test
// and taken out again at its end.
class BoardFixture : public GameFixture {
protected:
    // Ids far above the level file's 0..74.
    static constexpr int FIRST_TEST_LEVEL = 9000;

    void SetUp() override {
        GameFixture::SetUp();
        // The level file first, so the list is not taken as already read.
        readJson::readandCreat("data.json");
        engine::AnimationCache::getInstance().registerFiles("icon/icon0.png", "icon/icon0.plist",
                                                            "icon/icon.ExportJson");
    }

    void TearDown() override {
        for (GameRun* run : held) {
            run->release();
        }
        held.clear();
        for (Scenes* record : records) {
            auto& list = Scenes::scenelist;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (*it == record) {
                    list.erase(it);
                    record->release();
                    break;
                }
            }
        }
        records.clear();
        GameFixture::TearDown();
    }

    // A level record of rows given top row first, one cell code per character ('a' is 10, 'b' 11,
    // 'c' 12), with up to four (kind, target) goals. It becomes the current level; its id is returned.
    int addLevel(const std::vector<std::string>& topFirst, int colorType,
                 std::initializer_list<std::pair<int, int>> goals = {}) {
        const int rowCount = static_cast<int>(topFirst.size());
        const int colCount = static_cast<int>(topFirst.front().size());
        const int id = FIRST_TEST_LEVEL + static_cast<int>(records.size());
        Scenes* record = Scenes::creatScenes("test", id, rowCount, colCount, colorType);
        int** grid = record->getZhenXing();
        for (int r = 0; r < rowCount; ++r) {
            const std::string& line = topFirst[static_cast<std::size_t>(rowCount - 1 - r)];
            for (int c = 0; c < colCount; ++c) {
                const char ch = line[static_cast<std::size_t>(c)];
                grid[r][c] = ch >= 'a' ? 10 + (ch - 'a') : ch - '0';
            }
        }
        int i = 0;
        for (const auto& goal : goals) {
            record->getTaskData()[i][0] = goal.first;
            record->getTaskData()[i][1] = goal.second;
            ++i;
        }
        record->setStepNum(20);
        // The list takes the record's one reference; TearDown gives it back.
        Scenes::scenelist.push_back(record);
        records.push_back(record);
        GameRun::curlev = id;
        return id;
    }

    // A plain board of rows x cols cells.
    int addPlainLevel(int rows, int cols, int colorType,
                      std::initializer_list<std::pair<int, int>> goals = {}) {
        return addLevel(std::vector<std::string>(static_cast<std::size_t>(rows),
                                                 std::string(static_cast<std::size_t>(cols), '1')),
                        colorType, goals);
    }

    // The level layer for the current level, not yet in a running scene: its timers and actions wait,
    // so the board can be looked at as set-up left it.
    GameRun* standaloneLevel() {
        GameRun* run = GameRun::create();
        if (run) {
            run->retain();
            held.push_back(run);
        }
        return run;
    }

    // The level scene for the current level, running.
    GameRun* runLevel() {
        engine::Scene* scene = GameRun::createScene();
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance()->runWithScene(scene);
        return GameRun::gameRun;
    }

    // True when a horizontal or vertical line of three or more runs through piece.
    static bool hasLine(GameRun* run, SushiSprite* piece) {
        std::list<SushiSprite*> horizontal;
        run->board().getColChain(piece, horizontal);
        std::list<SushiSprite*> vertical;
        run->board().getRowChain(piece, vertical);
        return horizontal.size() > 2 || vertical.size() > 2;
    }

    std::vector<Scenes*> records;
    std::vector<GameRun*> held;
};
