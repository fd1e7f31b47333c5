#pragma once

#include <functional>
#include <list>

#include "engine/base/Types.h"
#include "game/board/BoardListener.h"

namespace engine {
class Event;
class Node;
class Touch;
} // namespace engine
class GridSprite;
class SushiSprite;

// The board of a level: the grid of pieces and blocks and the board's own rules (set-up, touch and
// swap, matching and clearing, falls and refill, the shuffle). It draws into, times on and takes
// touches through the level's layer, tells the level what happens through its listener and calls
// nothing above board/. Each section names the file that defines it.
class Board {
public:
    // A board drawn into levelLayer that tells boardListener what happens; init sets it up.
    Board(engine::Node& levelLayer, BoardListener& boardListener);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // --- Class-wide values (board/Board.cpp) ---

    // How many piece types this level draws from, and which.
    static int m_colorType;
    static int colorTypeArray[8];
    // Takes the record of level id from the level list into curScenesData; false when there is none.
    static bool getCurScenes(int id);

    // --- Board model (board/BoardChain.cpp) ---

    // Blocks that hold their cell: pieces neither fall into nor out of it.
    static bool isNoMoveBlock(int kind);
    // Frame blocks, whose pieces are locked in place.
    static bool isNoFrame(GridSprite* block);
    // Appends the horizontal line through piece: the piece, its left run nearest first, its right run.
    void getColChain(SushiSprite* piece, std::list<SushiSprite*>& line);
    // Appends the vertical line through piece; marked or ignored pieces stop the walk.
    void getRowChain(SushiSprite* piece, std::list<SushiSprite*>& line);
    // The length of the longer of the two lines getColChain and getRowChain would give, counted
    // without building them: the match pass builds only the lines that are long enough.
    int longestLineThrough(const SushiSprite* piece) const;
    // The piece or block of a cell; null outside the board.
    SushiSprite* sushiAt(int row, int col) const;
    GridSprite* blockAt(int row, int col) const;

    // --- Set-up (board/BoardSetup.cpp) ---

    // Reads level (counted from 0), has the listener build its screen and starts the board; false when
    // the level is missing.
    bool init(int level);
    // Sizes the board from the level record and sets the moves and the goal list.
    void initData();
    // Registers the pieces' animation files (once a run; again does nothing).
    static void registerAnimations();
    // The goal list and the colours the level draws from.
    void initJellyType();
    void initSushiSeq();
    // Flies the blocks in, then drops the pieces 2.5 s later.
    void startGame();
    void startGameMatrix(float dt);
    void initBlockMatrix();
    void createTSFloor(int row, int col);
    void createFrame(int row, int col);
    void createNullFrameJiao(int row, int col);
    void initMatrix();
    void createAndDropSushi(int row, int col);
    // The level's worn three-hit pieces take the place of the pieces dealt on their cells.
    void placeWornPieces();
    // Breaks up every ready-made line of the new board by exchanging pieces.
    void startNoConnect();
    void againMove(SushiSprite* piece);
    // The centre of a cell, and where its block starts its flight.
    engine::Vec2 positionOfItem(int row, int col) const;
    engine::Vec2 posBlockStart(int row, int col) const;

    // --- Touch and swap (board/BoardTouch.cpp) ---

    void registerTouch();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    SushiSprite* sushiOfPoint(const engine::Vec2& point);
    // (centre x, centre y, width, height): left and bottom edges inside, right and top outside.
    static bool pointInRect(const engine::Vec2& point, const engine::Rect& rect);
    // Swaps firstSushi and secondSushi; the swap stands only when it makes a line.
    void swapSushi();

    // --- Matching and clearing (board/BoardMatch.cpp) ---

    // One match pass over an idle board: clears every line, or runs the win and loss tests.
    void checkAndRemoveChain();
    // Marks piece for removal; a row or column clearer spreads the mark along its line.
    void markRemove(SushiSprite* piece);
    // Marks the row or column of a clearer, setting off the clearers in it; a plain piece marks none.
    void markLineOf(SushiSprite* piece);
    void markBlockRemove(SushiSprite* piece);
    // Marks the pieces, scores them as one line and runs the removal pass: how a blast, a prop or
    // the bonus sweep clears pieces the way the match pass does.
    void clearSushis(const std::list<SushiSprite*>& pieces);
    // Scores a cleared line and moves the multipliers around it.
    void scoreLine(const std::list<SushiSprite*>& line);
    // The removal pass: every marked piece is credited, scored and shrinks away.
    void removeSushi();
    // The removal pass of the level-end bonus sweep.
    void removeSushi2();
    void removeGridBlock();
    void explodeSushi(SushiSprite* piece);
    void actionEndCallback(engine::Node* piece);
    void explodeSpecialH(const engine::Vec2& position);
    void explodeSpecialV(const engine::Vec2& position);
    void explodeGridBlock(GridSprite* block);

    // --- A board with no move left (board/BoardShuffle.cpp) ---

    // Some swap of two neighbouring unlocked pieces would stand: it makes a line, or moves a bomb.
    bool hasPossibleSwap();
    // Every such swap, in index order, until visit returns true.
    void forEachPossibleSwap(const std::function<bool(SushiSprite*, SushiSprite*)>& visit);
    // Any line stands on the board now.
    bool hasReadyLine();
    // Says "No more moves! Shuffling" and rearranges the unlocked pieces among their cells into a
    // board with no ready line and at least one swap that makes one; blocks, locks and holes stay.
    // When no arrangement does, the plain pieces are given new colours under the same two
    // conditions. Costs no move. False when neither succeeded within its bounded tries.
    bool shuffleBoard();

    // --- Falling, sliding and refill (board/BoardFall.cpp) ---

    // Hides the pieces still above the board's top row (falling in), shows them once inside.
    void showOnlyInsideBoard();
    // The per-frame driver: refill after a removal, else a match pass, on every idle frame.
    void update(float dt);
    void fillVacancies();
    void chechSlant();
    void slantMoveSushi(int row, int col);

    // Board members.
    SushiSprite** matrix = nullptr;
    GridSprite** blockMatrix = nullptr;
    int colNum = 0;
    int rowNum = 0;
    float originX = 0;
    float originY = 0;
    // The board takes a new touch: false while anything on it moves.
    bool canTouch = true;
    // The pair of the latest touch: the touched piece and its neighbour in the drag's direction.
    SushiSprite* firstSushi = nullptr;
    SushiSprite* secondSushi = nullptr;
    // Some piece runs an action; set again on every frame.
    bool isBusy = true;
    // A removal left gaps that the next idle frame fills.
    bool needRefill = false;
    // Slide passes owed by the refill: one per gap below a wall.
    int slantPasses = 0;
    // The settled board has been looked at for a move since a piece was last removed; a board that
    // no shuffle could help is not tried again until then.
    bool isMoveChecked = false;
    // The board reshuffles when it has no move left; a hand-drawn board for a test may stay as drawn.
    bool shuffleWhenStuck = true;
    // Per column, how many new pieces queue above the board.
    int* sushiSeq = nullptr;

    // What the level file and the level's rules set that the board reads.
    int taskList[4][2] = {};
    int taskCount = 0;
    int iconTypeNum[4] = {};
    int stepLeft = 0;
    int stepNum = 0;
    // Player input is accepted: set once the goals or the boss have been presented.
    bool isReady = false;
    bool isBoss = false;

    // The window's size, read at set-up.
    float _windowWidth = 540;
    float _windowHeight = 960;

private:
    // The layer the board's pieces and effects are children of, and the listener it tells.
    engine::Node& layer;
    BoardListener& listener;
    // The level being played, counted from 0: set by init.
    int levelId = -1;
};
