#pragma once
// A lamp that flickers: its light switches on and off at random intervals, and the lamp's
// own mesh shows the "on" or "off" material with it, so the bulb goes dark with the light.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"

namespace engine {
class Light;
class MeshRenderer;
}  // namespace engine

namespace VantorGame::Props {

class FlickeringLight : public engine::Component {
public:
    /// The first light in the object or its children, found at the first frame.
    engine::Ref<engine::Light> light;
    /// Seconds between switches, drawn uniformly from [minWaitTime, maxWaitTime].
    float minWaitTime = 0.1f;
    float maxWaitTime = 0.5f;
    /// The material slot of the renderer that shows the lamp's state.
    int32_t materialIdx = 0;
    engine::Material onMaterial;
    engine::Material offMaterial;
    /// The renderer of the same object, and its materials copied at the first frame.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::vector<engine::Material> materials;

    bool WantsUpdates() const override { return false; }
    void Reflect(engine::Reflector& r) override;
    void Start() override;

    /// The flicker routine: runs as long as the lamp is active.
    engine::Routine FlickerLight();

private:
    void ShowState(bool on);
};

}  // namespace VantorGame::Props
