// When the renderer's programs are compiled: each pass's program when a frame first
// draws that pass, a source that does not build is named once in the log and its pass
// is skipped, and every program and lit variant still compiles on both dialects.
#include <string>
#include <vector>

#include "OffscreenApp.h"
#include "app/GlProgram.h"
#include "app/GlRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace vantor {
namespace {

using engine::Color;

class GlProgramBuildTest : public testing::OffscreenApp {
protected:
    void SetUp() override { OpenAndListen(false); }
    void OpenAndListen(bool gles) {
        Open(gles);
        sink = engine::Log::AddSink([this](const engine::LogLine& line) {
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        OffscreenApp::TearDown();
    }
    /// A camera over one lit box; the sky gradient as asked.
    void Scene(bool skyGradient) {
        settings = world.Create("Look")->AddComponent<engine::RenderSettings>();
        settings->look.skyGradient = skyGradient;
        AddMainCamera({0, 0, -10}, Color(0, 0, 0, 1));
        world.Create("Box")->AddComponent<engine::MeshRenderer>()->material.color = Color(1, 1, 1, 1);
    }
    engine::RenderSettings* settings = nullptr;
    int sink = 0;
    std::vector<std::string> errors;
};

TEST_F(GlProgramBuildTest, APassCompilesItsProgramTheFirstTimeAFrameDrawsIt) {
    GlRenderer* gl = app.renderer();
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->builtPrograms(), 0) << "nothing is compiled before a frame asks for it";
    Scene(false);
    Frames(2);
    EXPECT_EQ(gl->builtPrograms(), 1) << "one lit variant for the box; no sky, shadow or particle program";

    settings->look.skyGradient = true;
    Frames(2);
    EXPECT_EQ(gl->builtPrograms(), 2) << "the sky's program joins when the sky is first drawn, once";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GlProgramBuildTest, ABrokenSourceIsNamedOnceAndItsPassDrawsNothing) {
    LazyGlProgram broken("smoke", "void main() { gl_Position = vec4(0.0); }", "this is not GLSL");
    LazyGlProgram fine("plain", "void main() { gl_Position = vec4(0.0); }",
                       "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }");
    EXPECT_EQ(broken.Get(), nullptr);
    EXPECT_EQ(broken.Get(), nullptr) << "a failed build is not tried again every frame";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("smoke fragment shader"), std::string::npos) << errors[0];
    EXPECT_FALSE(broken.built());

    GlProgram* plain = fine.Get();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(fine.Get(), plain) << "built once, then kept";
    EXPECT_EQ(errors.size(), 1u);

    std::string error;
    EXPECT_FALSE(broken.Build(error)) << "an explicit build reports without logging";
    EXPECT_NE(error.find("smoke"), std::string::npos) << error;
    EXPECT_EQ(errors.size(), 1u);
}

struct DialectCase {
    const char* name;
    bool gles;
};

class EveryProgramTest : public GlProgramBuildTest, public ::testing::WithParamInterface<DialectCase> {
protected:
    void SetUp() override { OpenAndListen(GetParam().gles); }
};

TEST_P(EveryProgramTest, EveryProgramAndLitVariantCompiles) {
    std::string error;
    ASSERT_TRUE(app.renderer()->BuildEveryProgram(error)) << error;
    // The three passes and the lit variants: 9 lamp counts lit per fragment, vertex-lit
    // from one or both sides, and unlit, the last two with colours interpolated or flat,
    // each with and without fog, blended or additive.
    EXPECT_EQ(app.renderer()->builtPrograms(), 3 + 2 * 2 * (9 + 2 * 2 + 2));
}

INSTANTIATE_TEST_SUITE_P(Dialects, EveryProgramTest,
                         ::testing::Values(DialectCase{"Desktop", false}, DialectCase{"Es", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
