/*
 * Defines the OpenGL function pointers and looks them up through SDL, both from one list, so none
 * can be defined yet left out of the loading.
 */
#include "app/window/GlApi.h"

#include <SDL.h>

namespace rg::gl {

#define RG_GL_DEFINE(type, name) type name = nullptr;
RG_GL_FUNCTIONS(RG_GL_DEFINE)
#undef RG_GL_DEFINE

bool Load(const char*& missing) {
#define RG_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        missing = "gl" #name;                                         \
        return false;                                                 \
    }
    // Returns at the first missing name; pointers before it stay set.
    RG_GL_FUNCTIONS(RG_GL_LOAD)
#undef RG_GL_LOAD
    missing = nullptr;
    return true;
}

}  // namespace rg::gl
