/*
 * Turns a pair of GLSL sources into a linked program and sets its uniforms by name. Build sends
 * both stages through Compile, which first adapts the text with ForThisTarget, and keeps the
 * linked id; the setters then find their locations through the cache in Uniform. GL applies a
 * uniform to the program in use, so Use has to come before Set.
 */
#include "app/window/GlProgram.h"

#include <vector>

#include "platform/math/Matrix4x4.h"

namespace rg {

namespace {
// The shaders are written for GLSL 3.30 core; WebGL 2 reads the same code as GLSL ES 3.00 once
// its first line says so and sets the precision that the desktop has by default.
std::string ForThisTarget(const char* source) {
    std::string text = source;
#ifdef __EMSCRIPTEN__
    const std::string desktop = "#version 330 core\n";
    // Only an exact match at the very start is replaced; a source that begins with anything else,
    // even a blank line, passes unchanged.
    if (text.compare(0, desktop.size(), desktop) == 0)
        text.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;\n");
#endif
    return text;
}

GLuint Compile(GLenum kind, const char* original, const char* name, std::string& error) {
    const std::string text = ForThisTarget(original);
    const char* source = text.c_str();
    GLuint s = gl::CreateShader(kind);
    gl::ShaderSource(s, 1, &source, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the closing zero. A length of 0 still gets one zeroed byte,
        // so log.data() is a valid, empty string.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        gl::GetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + log.data();
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (_id && gl::DeleteProgram) gl::DeleteProgram(_id);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return false;
    }
    _id = gl::CreateProgram();
    gl::AttachShader(_id, vs);
    gl::AttachShader(_id, fs);
    gl::LinkProgram(_id);
    // GL keeps a deleted shader alive while it is attached, so from here on both stages go away
    // with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(_id, sizeof log, nullptr, log);
        error = std::string(name) + " shader program does not link: " + log;
        gl::DeleteProgram(_id);
        _id = 0;
        return false;
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    // A location of -1 is cached too, so a name the program lacks is looked up only once.
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    GLint loc = gl::GetUniformLocation(_id, name);
    _uniforms.emplace(name, loc);
    return loc;
}

void GlProgram::Set(const char* name, const Matrix4x4& m) {
    // GL_FALSE turns transposing off, so GL reads m.m column by column.
    gl::UniformMatrix4fv(Uniform(name), 1, GL_FALSE, m.m);
}

}  // namespace rg
