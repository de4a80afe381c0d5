// The GL driver keeps no shader cache on disk during the tests: a picture test does the
// same work on every run, whatever other runs on the machine compiled before it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "OffscreenApp.h"
#include "TempFolder.h"
#include "engine/render/MeshRenderer.h"

namespace vantor {
namespace {

class GlDriverCacheTest : public testing::OffscreenApp {
protected:
    void SetUp() override {
        // Where Mesa would keep its cache, were it on: a folder of this test's own.
        setenv("MESA_SHADER_CACHE_DIR", cache.path.c_str(), 1);
        Open(false);
    }
    void TearDown() override {
        OffscreenApp::TearDown();
        unsetenv("MESA_SHADER_CACHE_DIR");
    }
    engine::testing::TempFolder cache;
};

TEST_F(GlDriverCacheTest, CompilingAndDrawingWritesNoShaderCache) {
    AddMainCamera({0, 0, -6}, engine::Color(0, 0, 0, 1));
    auto* lit = world.Create("Lit")->AddComponent<engine::MeshRenderer>();
    lit->material.color = engine::Color(1, 1, 1, 1);
    auto* unlit = world.Create("Unlit")->AddComponent<engine::MeshRenderer>();
    unlit->transform()->SetPosition({2, 0, 0});
    unlit->material.unlit = true;
    Frames(2);
    ASSERT_GT(app.Capture().width, 0);
    // The driver finishes its cache writes when the context goes.
    app.Stop();
    int files = 0;
    std::string first;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache.path))
        if (entry.is_regular_file() && files++ == 0) first = entry.path().string();
    EXPECT_EQ(files, 0) << "the driver wrote its shader cache, e.g. " << first;
}

}  // namespace
}  // namespace vantor
