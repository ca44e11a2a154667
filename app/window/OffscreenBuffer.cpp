/*
 * Draws a frame into renderbuffers whose rows run from the top down, then copies colour and depth
 * to framebuffer 0 turned the right way up. BeginDrawing makes the buffers when the size changes,
 * binds them and flips the clip origin; EndDrawing undoes both bindings of state, and CopyToScreen
 * is a separate step. When BeginDrawing returns false, framebuffer 0 has to be drawn to directly.
 */
#include "app/window/OffscreenBuffer.h"

namespace rg {

namespace {

// OpenGL's values that the browser's headers lack.
constexpr GLenum kDepth32 = 0x81A7, kLowerLeft = 0x8CA1, kUpperLeft = 0x8CA2, kNegativeOneToOne = 0x935E;

// The format of a renderbuffer that stores depth (and stencil) as the screen does, which a copy
// of depth needs; 0 when the screen has no depth or stores it otherwise.
GLenum ScreenDepthFormat() {
    auto query = [](GLenum attachment, GLenum name) {
        GLint value = 0;
        gl::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, name, &value);
        return value;
    };
    // Comes first because the size and component type may not be queried for an attachment that
    // does not exist.
    if (query(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_NONE) return 0;
    const GLint bits = query(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    const bool floating = query(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE) == GL_FLOAT;
    const bool stencil = query(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) != GL_NONE &&
                         query(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) > 0;
    // For example, 24 fixed-point bits with a stencil give GL_DEPTH24_STENCIL8, while 16 bits give
    // 0.
    if (floating) return bits == 32 ? (stencil ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32F) : 0;
    if (bits == 24) return stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    if (bits == 32 && !stencil) return kDepth32;
    return 0;
}

}  // namespace

OffscreenBuffer::~OffscreenBuffer() {
    Release();
}

void OffscreenBuffer::Release() {
    if (!gl::DeleteFramebuffers) return;
    if (_framebuffer) gl::DeleteFramebuffers(1, &_framebuffer);
    if (_colour) gl::DeleteRenderbuffers(1, &_colour);
    if (_depth) gl::DeleteRenderbuffers(1, &_depth);
    // Zeroed names and sizes make a second call harmless and let the next BeginDrawing see a
    // changed size.
    _framebuffer = _colour = _depth = 0;
    _width = _height = 0;
}

bool OffscreenBuffer::Make(int width, int height, GLenum depthFormat) {
    gl::GenFramebuffers(1, &_framebuffer);
    gl::GenRenderbuffers(1, &_colour);
    gl::GenRenderbuffers(1, &_depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, _colour);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, _depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    // Set before the trial copy, since CopyToScreen takes its rectangle from them.
    _width = width;
    _height = height;
    // A first copy tells whether the screen takes it (a multisampled one does not).
    while (gl::GetError() != GL_NO_ERROR) {
    }
    bool made = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (made) {
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        CopyToScreen();
        made = gl::GetError() == GL_NO_ERROR;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!made) Release();
    return made;
}

bool OffscreenBuffer::BeginDrawing(int width, int height) {
    if (_unusable || !gl::ClipControl) return false;
    if (width != _width || height != _height) {
        Release();
        // ScreenDepthFormat queries whatever is bound, so the screen must be bound first.
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        const GLenum depthFormat = ScreenDepthFormat();
        if (depthFormat == 0 || !Make(width, height, depthFormat)) {
            // Remembered, so that later frames give up at once instead of trying again.
            _unusable = true;
            return false;
        }
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::ClipControl(kUpperLeft, kNegativeOneToOne);
    return true;
}

void OffscreenBuffer::EndDrawing() {
    // Back to OpenGL's default origin, which drawing straight to the screen expects.
    gl::ClipControl(kLowerLeft, kNegativeOneToOne);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenBuffer::CopyToScreen() const {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The source's y range runs backwards, which flips the image: at height 600, source row 0 (the
    // top) lands in screen row 599. Depth can only be copied with GL_NEAREST and between equal
    // formats.
    gl::BlitFramebuffer(0, _height, _width, 0, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                        GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace rg
