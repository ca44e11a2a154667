#pragma once

#include "app/window/GlApi.h"

namespace rg {

// A colour and depth buffer off the screen, the drawable's size, in the screen's precision (8
// bits a colour channel, and depth stored as the screen stores it), that is copied onto the
// screen whole: what is drawn into it once is shown again in later frames exactly as if drawn
// on the screen then. Mesa keeps a window's pixels top row first and draws into it upside down
// (with its own rule for pixels on an edge); the buffer is drawn into the same way (the clip
// origin at the upper left) and turned over by the copy, so that every edge and every depth
// falls on the same pixels as on the screen. Where the screen cannot take the copy (it is
// multisampled, say) or the context lacks glClipControl, the buffer is never used.
class OffscreenBuffer {
public:
    OffscreenBuffer() = default;
    ~OffscreenBuffer();
    OffscreenBuffer(const OffscreenBuffer&) = delete;
    OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;

    // Binds the buffer, width x height, for drawing, cleared as the clear state says;
    // false (and the screen still bound) when it cannot be copied onto the screen. A new size
    // is tried by copying the cleared buffer onto the screen.
    bool BeginDrawing(int width, int height);
    // Binds the screen for drawing again.
    void EndDrawing();
    // Copies colour and depth onto the screen and binds the screen for drawing.
    void CopyToScreen() const;
    // Gives the buffer's memory back (the next BeginDrawing makes it again).
    void Release();

private:
    // Makes the buffer with its depth in depthFormat; false when the screen cannot take it.
    bool Make(int width, int height, GLenum depthFormat);

    GLuint _framebuffer = 0, _colour = 0, _depth = 0;
    int _width = 0, _height = 0;
    bool _unusable = false;
};

}  // namespace rg
