/*
 * Keeps a screen marker over a world target for a limited time. Start stamps the time, and each
 * LateUpdate places the marker and then works out the fill from the time elapsed since that stamp.
 * A lost target or a spent countdown destroys the object.
 */
#include "game/UI/AimIcon.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace VantorGame::UI {

void AimIcon::Reflect(engine::Reflector& r) {
    r.Field("cdIcon", cdIcon);
    r.Field("cdCooldownTime", cdCooldownTime);
    r.Field("target", target);
}

void AimIcon::Awake() {
    if (cdIcon) cdIcon->SetFillAmount(1);
}

void AimIcon::Start() { startTime = engine::Time::time(); }

void AimIcon::SetTarget(engine::Transform* value) { target = engine::Ref<engine::Transform>(value); }

void AimIcon::LateUpdate() {
    // Checked before the position is read; a marker that never got a target also goes here.
    if (!target) {
        engine::Destroy(gameObject());
        return;
    }
    engine::Vector2 screen =
        engine::RectTransformUtility::WorldToScreenPoint(nullptr, target->position() + engine::math::Up);
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->SetPosition({screen, 0});
    else transform()->SetPosition({screen, 0});
    // With 0.2 seconds in total and 0.05 gone, the fill is 1 - 0.25 = 0.75; at 0.2 it reaches 0
    // and the marker goes.
    float fill = 1 - (engine::Time::time() - startTime) / cdCooldownTime;
    if (fill <= 0) {
        engine::Destroy(gameObject());
        return;
    }
    if (cdIcon) cdIcon->SetFillAmount(fill);
}

}  // namespace VantorGame::UI
