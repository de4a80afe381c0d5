#pragma once
// Removes a one-shot effect once its particles are spent: at the first frame it works out
// how long the effect's particle systems run and destroys the object after that long.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Props {

class EffectAutoRemover : public engine::Component {
public:
    /// The computed effect length in seconds (-1: it loops and is never done by itself).
    float time = 0;

    bool WantsUpdates() const override { return false; }
    void Reflect(engine::Reflector& r) override;
    void Start() override;

    void DestroySelf();
    /// Over the enabled particle systems of the object and its children: -1 if one loops,
    /// else the longest start delay plus its run (its longest particle lifetime when it has
    /// no emission rate, else the longer of its duration and that lifetime); 0 for none.
    float ParticleSystemLength() const;
};

}  // namespace VantorGame::Props
