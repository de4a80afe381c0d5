#include "game/Props/EffectAutoRemover.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

namespace VantorGame::Props {

void EffectAutoRemover::Reflect(engine::Reflector& r) { r.Method("DestroySelf", &EffectAutoRemover::DestroySelf); }

void EffectAutoRemover::Start() {
    time = ParticleSystemLength();
    engine::Log::Info(name() + " effect length " + std::to_string(time) + " s");
    // A looping effect never ends by itself: removing it at once would cut it off, so it
    // is left for whoever started it to remove.
    if (time < 0) return;
    gameObject()->GetEngine()->Destroy(gameObject(), time);
}

void EffectAutoRemover::DestroySelf() { gameObject()->GetEngine()->Destroy(gameObject()); }

float EffectAutoRemover::ParticleSystemLength() const {
    float longest = 0;
    for (const engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (!ps->emissionEnabled) continue;
        if (ps->looping) return -1;
        // The longest a particle of the system can live, so none is cut off in flight.
        const float life = ps->LongestLifetime();
        const float run = ps->emissionRate <= 0 ? life : std::max(ps->duration, life);
        longest = std::max(longest, ps->startDelay + run);
    }
    return longest;
}

}  // namespace VantorGame::Props
