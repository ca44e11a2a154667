#pragma once

#include <string>

#include "platform/core/Log.h"

namespace rg {

// The size of the drawing surface in pixels. The front end sets it when the window opens
// or is resized; tests and headless runs set it directly. Portrait 1080 x 1920 by default.
class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    // Sizes below one pixel are raised to one, so aspect ratios and scales stay finite.
    static void SetSize(int width, int height) {
        if (width < 1 || height < 1)
            Log::Error("Screen.SetSize: " + std::to_string(width) + " x " + std::to_string(height) +
                       " is not a screen size; each side is raised to at least one pixel.");
        _width = width < 1 ? 1 : width;
        _height = height < 1 ? 1 : height;
    }
    static float aspect() { return static_cast<float>(_width) / static_cast<float>(_height); }
    static void Reset() { SetSize(1080, 1920); }

private:
    static inline int _width = 1080;
    static inline int _height = 1920;
};

}  // namespace rg
