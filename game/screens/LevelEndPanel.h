#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Widget;
} // namespace engine

// The panels shown at a level's end, in the overlay pushed over the level, until the won screen, the
// offer of more moves and the failed screen are built in full: "Level complete" with the level and
// its score and one button back to the map; the offer of five more moves, taken for free here; and
// "Out of moves" with one button back to the map.
class LevelEndPanel : public engine::Layer {
public:
    enum class Kind { Won, MoreMoves, Failed };

    static LevelEndPanel* create(Kind kind);
    bool initWithKind(Kind kind);
    Kind getKind() const { return _kind; }

    void touchEvent(engine::Ref* sender, int type);

private:
    Kind _kind = Kind::Won;
    engine::Widget* _layout = nullptr;
};
