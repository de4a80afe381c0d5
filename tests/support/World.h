#pragma once
// Test fixture: a fresh engine with a fixed frame time, a seeded random source and
// the log captured (and kept off stderr).
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::testing {

class World {
public:
    explicit World(float dt = 0.02f, uint64_t seed = 12345);
    ~World();

    Engine& engine() { return eng; }
    Engine* operator->() { return &eng; }
    LogCapture& log() { return capture; }

    /// Runs n frames of the fixed dt.
    void Step(int n = 1);
    /// Runs frames until `seconds` of real time have passed.
    void StepSeconds(float seconds);
    /// Creates an object (at the root or under parent).
    GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);

    float dt;

private:
    LogCapture capture;
    Engine eng;
};

}  // namespace engine::testing
