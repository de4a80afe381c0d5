#pragma once
// The key counter: its children are the key slots, and the first `count` of them show.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VantorGame::Inventories {
class KeyPack;
}

namespace VantorGame::UI {

class KeyUI : public engine::Component {
public:
    /// The scene's key pack, found on the first frame.
    engine::Ref<Inventories::KeyPack> kp;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    bool WantsUpdates() const override { return false; }

    void OnKeyPackChanged();
};

}  // namespace VantorGame::UI
