#pragma once
// Marks something soldiers' vision can see (the spy). Every awake target is kept in one
// registry, in the order the targets were created, which the visions walk each frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VantorGame::Combat {

class VisionTarget : public engine::Component {
public:
    /// While false, no vision sees this target.
    bool visible = true;

    VisionTarget() = default;
    ~VisionTarget() override;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdates() const override { return false; }

    bool CanBeSeen() const { return visible; }
    /// Every registered target, in registration order.
    static const std::vector<VisionTarget*>& GetAll();

    /// The registry itself (created empty on first use).
    static std::vector<VisionTarget*>& target_list();

private:
    void Unregister();
    bool registered = false;
};

}  // namespace VantorGame::Combat
