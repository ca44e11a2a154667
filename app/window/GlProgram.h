#pragma once

#include <string>
#include <unordered_map>

#include "app/window/GlApi.h"

namespace rg {

struct Matrix4x4;

// A linked vertex + fragment shader program with its uniform locations looked up once.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false with the compiler's log in error.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { gl::UseProgram(_id); }
    GLuint id() const { return _id; }

    // -1 for a uniform the program does not have (GL ignores those).
    GLint Uniform(const char* name);
    void Set(const char* name, float v) { gl::Uniform1f(Uniform(name), v); }
    void Set(const char* name, int v) { gl::Uniform1i(Uniform(name), v); }
    void Set(const char* name, float x, float y) { gl::Uniform2f(Uniform(name), x, y); }
    void Set(const char* name, float x, float y, float z) { gl::Uniform3f(Uniform(name), x, y, z); }
    void Set(const char* name, float x, float y, float z, float w) { gl::Uniform4f(Uniform(name), x, y, z, w); }
    void Set(const char* name, const Matrix4x4& m);
    void SetMatrix3(const char* name, const float* m3) { gl::UniformMatrix3fv(Uniform(name), 1, GL_FALSE, m3); }

private:
    GLuint _id = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace rg
