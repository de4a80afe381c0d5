#pragma once
// The rendering showcase scene (assets/scenes/Demo.json): floor, walls, crates, a
// barrel, the spy, a soldier with his translucent vision fan, sparks, a lamp and an
// interface with Chinese and English text.
#include <string>

namespace engine {
class Engine;
}

namespace vantor {

inline constexpr const char* DemoSceneName = "Demo";

/// Loads the demo scene into the engine through its SceneManager (adding one over the
/// global asset database when it has none). False, with the errors logged, on failure.
bool LoadDemoScene(engine::Engine& engine);

}  // namespace vantor
