/*
 * Defines the GL function pointers that the header declares, all null until Load fills them, with
 * one Load for the browser and one for the desktop. Both need a current context, and no call
 * through these pointers may come before Load has returned true.
 */
#include "app/window/GlApi.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>

#include <cstdio>
#endif

namespace rg::gl {

#define RG_GL_DEFINE(type, name) RG_GL_POINTER(type, name) name = nullptr;
RG_GL_FUNCTIONS(RG_GL_DEFINE)
#undef RG_GL_DEFINE

void (*ClipControl)(GLenum origin, GLenum depth) = nullptr;
void (*GetFramebufferAttachmentParameteriv)(GLenum target, GLenum attachment, GLenum name, GLint* value) = nullptr;

#ifdef __EMSCRIPTEN__
bool Load(const char*& missing) {
#define RG_GL_LOAD(type, name) name = &::gl##name;
    RG_GL_FUNCTIONS(RG_GL_LOAD)
#undef RG_GL_LOAD
    missing = nullptr;
    return true;
}
#else
bool Load(const char*& missing) {
#define RG_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        missing = "gl" #name;                                         \
        return false;                                                 \
    }
    RG_GL_FUNCTIONS(RG_GL_LOAD)
#undef RG_GL_LOAD
    // An older context may still name glClipControl without having it.
    int major = 0, minor = 0;
    // GetString is itself one of the pointers loaded just above, so the version can be read only
    // after the whole list has succeeded.
    const char* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
    // Major and minor fold into one number: "4.6.0" gives 46 and passes, while "3.3.0" gives 33
    // and leaves both optional pointers null.
    const bool has45 = version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && major * 10 + minor >= 45;
    ClipControl = has45 ? reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl")) : nullptr;
    GetFramebufferAttachmentParameteriv = has45 ? reinterpret_cast<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>(
                                                      SDL_GL_GetProcAddress("glGetFramebufferAttachmentParameteriv"))
                                                : nullptr;
    missing = nullptr;
    return true;
}
#endif

}  // namespace rg::gl
