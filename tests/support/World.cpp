/*
 * Ticks an engine by hand at a fixed frame time, so tests choose how far it runs.
 */
#include "World.h"

#include <cmath>

namespace engine::testing {

World::World(float frameDt, uint64_t seed) : dt(frameDt) {
    Log::SetStderr(false);
    eng.random.SetSeed(seed);
    eng.MakeCurrent();
}

World::~World() = default;

void World::Step(int n) {
    for (int i = 0; i < n; ++i) eng.Tick(dt);
}

void World::StepSeconds(float seconds) {
    // Rounding absorbs float error in the quotient: 1 second at 0.02 gives 50 frames.
    int frames = int(std::lround(seconds / dt));
    Step(frames);
}

GameObject* World::Create(const std::string& name, GameObject* parent) {
    return eng.CreateGameObject(name, parent ? parent->transform() : nullptr);
}

}  // namespace engine::testing
