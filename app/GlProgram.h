#pragma once
// A linked GLSL program built from one source per stage, with cached uniform
// locations. The dialect line (desktop 330 core or ES 300) is prepended here so
// shader sources are written once.
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace vantor {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the compiler's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, bool gles, std::string& error);
    void Use() const;
    unsigned id() const { return program; }

    int Location(const char* name);
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const engine::Vector2& v);
    void Set(const char* name, const engine::Vector3& v);
    void Set(const char* name, const engine::Vector4& v);
    void Set(const char* name, const engine::Color& c);
    void Set(const char* name, const glm::mat3& m);
    void Set(const char* name, const engine::Matrix4& m);

private:
    unsigned program = 0;
    std::unordered_map<std::string, int> locations;
};

}  // namespace vantor
