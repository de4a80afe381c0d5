#pragma once
// A small scene that shows every drawing feature: floor, walls, crates, a barrel,
// the spy, a soldier with his translucent vision fan, sparks and a lamp.
namespace engine {
class Engine;
}

namespace vantor {

/// Builds the demo scene into the engine (replacing nothing that is already there).
void BuildDemoScene(engine::Engine& engine);

}  // namespace vantor
