#pragma once
// Test fixture: a World with the real window and GL renderer on SDL's offscreen
// driver (no display needed; llvmpipe draws the same picture on every run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/App.h"
#include "engine/core/Camera.h"
#include "World.h"

namespace vantor::testing {

class OffscreenApp : public ::testing::Test {
protected:
    void SetUp() override { Open(false); }
    void Open(bool gles, int samples = 4) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AppConfig config;
        config.preferGles = gles;
        config.hidden = true;
        config.vsync = false;
        // Pictures are compared on one fixed setting, whatever the player chose.
        config.multisampling = samples;
        std::string error;
        ASSERT_TRUE(app.Start(world.engine(), config, error)) << error;
    }
    void TearDown() override { app.Stop(); }

    /// Runs n frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(app.Frame(1.0f / 60.0f));
    }

    /// The camera the renderer draws the screen from, at `position` over `background`.
    engine::Camera* AddMainCamera(glm::vec3 position, engine::Color background) {
        engine::GameObject* cam = world.Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition(position);
        engine::Camera* camera = cam->AddComponent<engine::Camera>();
        camera->backgroundColor = background;
        return camera;
    }

    engine::testing::World world{1.0f / 60.0f};
    App app;
};

}  // namespace vantor::testing
