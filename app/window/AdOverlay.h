#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace rg {

class SimulatedAds;
class UiRenderer;

// The full-screen sample advertisement shown while the simulated service has one on screen:
// clearly marked, with its countdown and a close control that works once the ad allows it.
class AdOverlay {
public:
    // Draws over everything; `seconds` is a running clock for the animation.
    void Draw(UiRenderer& ui, const SimulatedAds& ads, int width, int height, double seconds);
    // A pointer press or release in drawable pixels; a release on the close control closes
    // the advertisement when it may be closed. True when it was closed.
    bool Pointer(SimulatedAds& ads, Vector2 position, bool down, bool up);
    // Esc: closes the advertisement when it may be closed.
    bool CloseKey(SimulatedAds& ads);

private:
    Rect _close;
    bool _pressed = false;
};

}  // namespace rg
