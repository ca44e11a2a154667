#pragma once

namespace rg {

class Camera;
class MergeMoments;
class UiRenderer;

// Draws the merges' reward moments over the scene and under the floating amounts: a golden
// glow, a ring and rays flying out of the new shape with sparkling stars, and a badge with
// its level popping up above it. The screen pass of the UI renderer must be begun.
class MergeMomentRenderer {
public:
    static void Draw(UiRenderer& ui, const Camera& camera, const MergeMoments& moments, int width, int height,
                     double now);
};

}  // namespace rg
