#include "app/window/GlApi.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

namespace rg::gl {

#define RG_GL_DEFINE(type, name) RG_GL_POINTER(type, name) name = nullptr;
RG_GL_FUNCTIONS(RG_GL_DEFINE)
#undef RG_GL_DEFINE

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
    missing = nullptr;
    return true;
}
#endif

}  // namespace rg::gl
