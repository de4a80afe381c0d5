/*
 * Compiles GLSL sources into a program and feeds its uniforms. GlProgram::Build puts the dialect
 * line before both stages, compiles them through Compile and links; Use must then come before Set,
 * since uniforms go to the program in use. LazyGlProgram wraps this so that Get builds on first
 * demand and remembers a failure. A GL context must be current throughout, also on destruction.
 */
#include "app/GlProgram.h"

#include "app/GlApi.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace vantor {
namespace {

// Returns a shader the caller must delete, or 0 with the stage and the driver's log in error; the
// failed shader is already deleted then.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::Build(const char* vs, const char* fs, bool gles, std::string& error) {
    // GLSL wants the version line first, so the sources must not carry their own. ES also has no
    // default float precision in fragment shaders, hence the second line.
    const std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    GLuint v = Compile(GL_VERTEX_SHADER, header + vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    // Expects an object without a program, as the old id is overwritten; LazyGlProgram makes a
    // fresh one for each attempt.
    program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Attached shaders are just marked here; the driver frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program);
        // Back to 0 so that the destructor does not delete the same id again.
        program = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const { glUseProgram(program); }

int GlProgram::Location(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    int loc = glGetUniformLocation(program, name);
    // A name the program lacks is cached too, as -1, which the glUniform calls silently ignore.
    locations.emplace(name, loc);
    return loc;
}

void GlProgram::Set(const char* n, int v) { glUniform1i(Location(n), v); }
void GlProgram::Set(const char* n, float v) { glUniform1f(Location(n), v); }
void GlProgram::Set(const char* n, const engine::Vector2& v) { glUniform2f(Location(n), v.x, v.y); }
void GlProgram::Set(const char* n, const engine::Vector3& v) { glUniform3f(Location(n), v.x, v.y, v.z); }
void GlProgram::Set(const char* n, const engine::Vector4& v) { glUniform4f(Location(n), v.x, v.y, v.z, v.w); }
void GlProgram::Set(const char* n, const engine::Color& c) { glUniform4f(Location(n), c.r, c.g, c.b, c.a); }
void GlProgram::Set(const char* n, const glm::mat3& m) { glUniformMatrix3fv(Location(n), 1, GL_FALSE, glm::value_ptr(m)); }
// GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
void GlProgram::Set(const char* n, const engine::Matrix4& m) {
    glUniformMatrix4fv(Location(n), 1, GL_FALSE, glm::value_ptr(m));
}

bool LazyGlProgram::Build(std::string& error) {
    if (program) return true;
    auto fresh = std::make_unique<GlProgram>();
    // The result is kept only after success, so Get never hands out a half-built program. The name
    // goes in front of the log, as in "sky vertex shader: ...".
    if (!fresh->Build(vertexSource, fragmentSource, glesDialect, error)) {
        error = std::string(name) + " " + error;
        return false;
    }
    program = std::move(fresh);
    return true;
}

GlProgram* LazyGlProgram::Get() {
    // After one failed Get this answers null without compiling or logging again.
    if (program || failed) return program.get();
    std::string error;
    if (!Build(error)) {
        failed = true;
        engine::Log::Error("cannot build the " + error);
    }
    return program.get();
}

}  // namespace vantor
