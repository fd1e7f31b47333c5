#pragma once

#include "tests/game/GameFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationCache.h"
#include "engine/core/EventDispatcher.h"
#include "game/board/GridSprite.h"
#include "game/board/SushiSprite.h"
#include "game/level/Teach.h"

// A level layer whose board the test draws by hand instead of reading a level record.
class PictureRun : public GameRun {
public:
    bool init() override { return engine::Layer::init(); }
};

// Boards drawn as pictures, top row first, one character per cell. Pieces: '0'..'7' the piece type,
// '.' no piece. Blocks: the cell code, '0'..'9', 'a' 10, 'b' 11, 'c' 12; all PLAIN when left out.
// The layer runs in its own scene; live() starts its per-frame call and its touch listener.
class BoardPictureFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::AnimationCache::getInstance().registerFiles("icon/icon0.png", "icon/icon0.plist",
                                                            "icon/icon.ExportJson");
        Board::m_colorType = 5;
        for (int i = 0; i < 5; ++i) {
            Board::colorTypeArray[i] = i;
        }
        Teach::teaching = false;
        srand48(7);
    }

    void TearDown() override {
        Teach::teaching = false;
        GameFixture::TearDown();
    }

    static int blockCode(char ch) { return ch >= 'a' ? 10 + (ch - 'a') : ch - '0'; }

    PictureRun* board(const std::vector<std::string>& pieces, const std::vector<std::string>& blocks = {}) {
        run = engine::createAutoreleased<PictureRun>();
        rows = static_cast<int>(pieces.size());
        cols = static_cast<int>(pieces.front().size());
        run->board().rowNum = rows;
        run->board().colNum = cols;
        run->board().originX = (540.0f - 58.0f * static_cast<float>(cols)) / 2;
        run->board().originY = (960.0f - 58.0f * static_cast<float>(rows)) / 2;
        run->board().matrix = new SushiSprite*[static_cast<std::size_t>(rows * cols)]();
        run->board().blockMatrix = new GridSprite*[static_cast<std::size_t>(rows * cols)]();
        run->board().sushiSeq = new int[static_cast<std::size_t>(cols)]();
        run->board().isReady = true;
        run->board().stepLeft = 20;
        run->board().stepNum = 20;
        // A goal no test meets, so that an idle board never counts as won.
        run->board().taskList[0][0] = 7;
        run->board().taskList[0][1] = 999;
        run->board().taskCount = 1;
        // Hand-drawn boards often have no move; they stay as drawn (the reshuffle is tested on its own).
        run->board().shuffleWhenStuck = false;
        for (int r = 0; r < rows; ++r) {
            const std::size_t line = static_cast<std::size_t>(rows - 1 - r);
            for (int c = 0; c < cols; ++c) {
                const int code =
                    blocks.empty() ? PLAIN : blockCode(blocks[line][static_cast<std::size_t>(c)]);
                GridSprite* block = GridSprite::create(r, c, code);
                block->setPosition(run->board().positionOfItem(r, c));
                run->addChild(block, 0);
                run->board().blockMatrix[r * cols + c] = block;
                const char ch = pieces[line][static_cast<std::size_t>(c)];
                if (ch != '.') {
                    put(r, c, ch - '0');
                }
            }
        }
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(run);
        GameRun::gameRun = run;
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
        return run;
    }

    // A piece of type at rest in its cell, with the type's hit counter.
    SushiSprite* put(int r, int c, int type) {
        SushiSprite* piece = SushiSprite::create(r, c);
        piece->setSuShiIconTypeId(static_cast<SuShiIconType>(type));
        piece->setRCount(PIECE_HITS[type]);
        piece->setState(0);
        piece->setPosition(run->board().positionOfItem(r, c));
        run->addChild(piece, 2);
        run->board().matrix[r * cols + c] = piece;
        return piece;
    }

    // The per-frame call and the touch listener, as the level's set-up starts them.
    void live() {
        run->scheduleUpdate();
        run->board().registerTouch();
    }

    SushiSprite* at(int r, int c) const { return run->board().sushiAt(r, c); }
    GridSprite* blockOf(int r, int c) const { return run->board().blockAt(r, c); }
    engine::Vec2 cell(int r, int c) const { return run->board().positionOfItem(r, c); }

    // The pieces as a picture like the one the board was drawn from; 'x' marks a piece marked for removal.
    std::vector<std::string> picture(bool showMarks = false) const {
        std::vector<std::string> out;
        for (int r = rows - 1; r >= 0; --r) {
            std::string line;
            for (int c = 0; c < cols; ++c) {
                const SushiSprite* piece = at(r, c);
                if (!piece) {
                    line += '.';
                } else if (showMarks && piece->getIsNeedRemove()) {
                    line += 'x';
                } else {
                    line += static_cast<char>('0' + piece->getSuShiIconTypeId());
                }
            }
            out.push_back(line);
        }
        return out;
    }

    bool anyPieceMoving() const {
        for (int i = 0; i < rows * cols; ++i) {
            if (run->board().matrix[i] && run->board().matrix[i]->getNumberOfRunningActions() > 0) {
                return true;
            }
        }
        return false;
    }

    // Every piece stands in the cell that matrix gives it, and no piece is in two cells.
    void expectConsistent() const {
        std::vector<const SushiSprite*> seen;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const SushiSprite* piece = at(r, c);
                if (!piece) {
                    continue;
                }
                EXPECT_EQ(piece->getRow(), r);
                EXPECT_EQ(piece->getCol(), c);
                EXPECT_EQ(std::count(seen.begin(), seen.end(), piece), 0);
                seen.push_back(piece);
            }
        }
    }

    // Times effect number n of the game's table was played.
    int effectCount(int n) const {
        const auto played = audio->playedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), std::string(Audio::effectFiles[n])));
    }

    PictureRun* run = nullptr;
    int rows = 0;
    int cols = 0;
};
