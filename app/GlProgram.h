#pragma once
// A linked GLSL program built from one source per stage, with cached uniform
// locations. The dialect line (desktop 330 core or ES 300) is prepended here so
// shader sources are written once.
#include <memory>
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

/// A program compiled the first time a pass draws with it, so that passes a level never
/// draws cost no compile memory in the driver. A source that does not build is logged
/// once, naming the program, and Get() then answers null: the pass draws nothing.
class LazyGlProgram {
public:
    LazyGlProgram(const char* name, const char* vertexSource, const char* fragmentSource)
        : name(name), vertexSource(vertexSource), fragmentSource(fragmentSource) {}

    /// The dialect the program is built for once it is needed.
    void SetDialect(bool gles) { glesDialect = gles; }
    /// The built program (built now if it was not yet); null when it does not build.
    GlProgram* Get();
    /// Builds now without logging; false with "<name> <compiler log>" in `error`.
    bool Build(std::string& error);
    bool built() const { return program != nullptr; }
    const char* programName() const { return name; }

private:
    const char* name;
    const char* vertexSource;
    const char* fragmentSource;
    bool glesDialect = false;
    bool failed = false;
    std::unique_ptr<GlProgram> program;
};

}  // namespace vantor
