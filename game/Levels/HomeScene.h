#pragma once
// The home scene's one decision, on its first frame: a new game on the first play,
// otherwise continue the current slot.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Shared/LazyValue.h"

namespace VantorGame::Levels {

class SavingWrapper;

class HomeScene : public engine::Component {
public:
    /// The first SavingWrapper of the loaded scenes, found on first use.
    Tarnix::Shared::LazyValue<engine::Ref<SavingWrapper>> savingWrapper;

    void Awake() override;
    void Start() override;
    bool WantsUpdates() const override { return false; }
};

}  // namespace VantorGame::Levels
