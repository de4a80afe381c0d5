#pragma once
// A character's hit points as a row of at most ten hearts on its own canvas. Points past
// ten stack as further layers on the same hearts (see BloodIcon). Hidden for the dead and
// for objects with a maximum of exactly 1 (no stats). The hearts are laid out in a
// centred row under the container.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Canvas;
class Prefab;
class Transform;
}  // namespace engine

namespace VantorGame::Attributes {

class Health;

class HealthBar : public engine::Component {
public:
    engine::Ref<Health> healthComponent;
    /// Enabled only while the bar shows.
    engine::Ref<engine::Canvas> rootCanvas;
    /// Parent of the hearts.
    engine::Ref<engine::Transform> bgContainer;
    /// One heart; carries a BloodIcon.
    std::shared_ptr<engine::Prefab> bloodIconPrefab;
    /// The hearts made by the last rebuild.
    std::vector<engine::Ref<engine::GameObject>> bloodBarIcons;
    /// Hit points at the last rebuild.
    float lastHealth = 0;

    HealthBar() = default;

    void Reflect(engine::Reflector& r) override;
    /// With no Health set, takes the nearest one on this object or above it.
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// Drops the hearts and makes new ones at the end of the frame, once the old are gone.
    void Rebuild();
    engine::Routine CreateIcons();
};

}  // namespace VantorGame::Attributes
