#pragma once

#include <vector>

#include "platform/math/Vector2.h"

namespace rg {

class GameObject;
struct LevelData;

// The pieces of a level that are only drawn, never collide and are read by nothing in the
// game: the board's framed tray, the rails of the track the balls run with a bumper at each of
// its turns, and the return pipe's glass with its elbows and collars.
class BoardDressing {
public:
    // The way balls run on the board: from the entry flap through the turns in their order
    // to the exit flap and the pipe hole beyond it.
    static std::vector<Vector2> TrackLine(const LevelData& level);
    // The tray's outline on the board plane: the sockets and the turns with room around them.
    struct Bounds {
        Vector2 min, max;
    };
    static Bounds TrayInside(const LevelData& level);
    // The pipe's pieces go under pipe.
    static void Build(const LevelData& level, GameObject* pipe);
};

}  // namespace rg
