#pragma once

namespace rg {

class Camera;
class UiRenderer;

// Draws the level's floating "$" texts over the scene and under the HUD: each group of one
// piece's payments at the point it has risen to, turned to the screen, in its colour with a
// dark outline, fading out. The screen pass
// of the UI renderer must be begun.
class RewardTextRenderer {
public:
    static void Draw(UiRenderer& ui, const Camera& camera, int width, int height);
};

}  // namespace rg
