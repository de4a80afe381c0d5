#pragma once
// The money balance as text, following the purse.
#include <string>

#include "game/Shared/ComponentGet.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace VantorGame::Inventories {
class Purse;
}

namespace VantorGame::UI {

class BalanceTextUI : public Tarnix::Shared::ComponentGet<engine::Text> {
public:
    /// The scene's purse, found on the first frame.
    engine::Ref<Inventories::Purse> purse;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    bool WantsUpdates() const override { return false; }

    void OnPurseChangedHandler();

    /// A balance as text: the shortest digits that read back as the same float, never in
    /// exponent form ("100", "2.5", "-10").
    static std::string BalanceText(float value);
};

}  // namespace VantorGame::UI
