#pragma once

#include <vector>

#include "platform/core/EventChannel.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

namespace rg {

class GameObject;

// The reward moment of every merge as the window shows it: for a second after two shapes
// merge, a burst round the new shape (while the game punches its scale) and its level on a
// badge above it. It listens to the merges the board raises; the new shape is the one the
// board has just listed. A moment follows its shape and ends with it.
class MergeMoments {
public:
    static constexpr double kSeconds = 1.1;

    struct Moment {
        Ref<GameObject> shape;
        int level = 0;
        double started = 0;  // game time
        Vector3 centre;      // the middle of the shape's tile, where it was last seen
        float halfSize = 0.5f;  // half the tile's width, world units
    };

    MergeMoments();
    ~MergeMoments();
    MergeMoments(const MergeMoments&) = delete;
    MergeMoments& operator=(const MergeMoments&) = delete;

    // Drops the moments that are over at `now` (game time) or whose shape is gone; the others
    // take their shape's place.
    void Update(double now);
    const std::vector<Moment>& showing() const { return _moments; }

    // The look of a moment `age` seconds in: how far the burst has flown out (0 .. 1, then
    // it stays), how strong it still is (1 .. 0), and the badge's scale (overshooting a little
    // as it pops in) and opacity.
    static float BurstSpread(double age);
    static float BurstStrength(double age);
    static float BadgeScale(double age);
    static float BadgeAlpha(double age);

private:
    void OnMerge(int level);

    std::vector<Moment> _moments;
    EventChannel<int>::Token _token = 0;
};

}  // namespace rg
