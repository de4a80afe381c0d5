#include "game/Attributes/HealthBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Attributes/Health.h"
#include "game/UI/BloodIcon.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace VantorGame::Attributes {

void HealthBar::Reflect(engine::Reflector& r) {
    r.Field("healthComponent", healthComponent);
    r.Field("rootCanvas", rootCanvas);
    r.Field("bgContainer", bgContainer);
    r.Field("bloodIconPrefab", bloodIconPrefab);
}

void HealthBar::Awake() {
    // A bar nested in a character's template cannot name the character's Health from
    // inside its own file; it shows the nearest one above it.
    if (!healthComponent && !healthComponent.IsGone())
        healthComponent = engine::Ref<Health>(GetComponentInParent<Health>());
    // The hearts are made in the first frame of play; their pictures are read now, while
    // the level loads.
    if (bloodIconPrefab) bloodIconPrefab->Preload();
}

void HealthBar::Start() { bloodBarIcons.clear(); }

void HealthBar::Update() {
    Health* health = healthComponent.Get();
    if (!health || engine::math::Approximately(health->GetFraction(), 0) || health->GetMaxHealthPoints() == 1) {
        if (rootCanvas) rootCanvas->SetEnabled(false);
        return;
    }
    float points = health->GetHealthPoints();
    if (points != lastHealth) {
        lastHealth = points;
        Rebuild();
    }
    if (bgContainer) {
        auto* container = bgContainer.Get();
        for (int i = 0; i < container->childCount(); ++i) {
            auto* heart = container->GetChild(i);
            if (points - 1 < float(i) && heart->childCount() > 0) heart->GetChild(0)->gameObject()->SetActive(false);
        }
    }
    if (rootCanvas) rootCanvas->SetEnabled(true);
}

void HealthBar::Rebuild() {
    for (auto& icon : bloodBarIcons)
        if (icon) engine::Destroy(icon.Get());
    bloodBarIcons.clear();
    StartCoroutine(CreateIcons());
}

engine::Routine HealthBar::CreateIcons() {
    co_await engine::EndOfFrame{};
    Health* health = healthComponent.Get();
    if (!health || !bloodIconPrefab || !bgContainer) co_return;
    float hp = health->GetHealthPoints();
    int32_t layers = int32_t(std::floor(hp / 10));
    int32_t top = int32_t(hp) - 10 * layers;  // hearts filled in the top layer
    int32_t count = std::min(10, int32_t(health->GetMaxHealthPoints()));
    for (int32_t i = 0; i < count; ++i) {
        auto* icon = bloodIconPrefab->Instantiate(*engine::Engine::Current(), bgContainer.Get());
        if (!icon) co_return;
        bloodBarIcons.emplace_back(icon);
        // The toolkit has no layout groups: the bar lines its hearts up itself, centred.
        if (auto* rt = icon->GetComponent<engine::RectTransform>()) {
            float width = rt->sizeDelta().x;
            rt->SetAnchoredPosition({(float(i) - float(count - 1) / 2) * width, rt->anchoredPosition().y});
        }
        auto* blood = icon->GetComponent<UI::BloodIcon>();
        if (i < top) {
            engine::Log::Info("2:" + std::to_string(top));
            if (blood) blood->SetBloodLevel(layers);
        } else {
            engine::Log::Info("1:" + std::to_string(top));
            if (blood) blood->SetBloodLevel(layers - 1);
        }
    }
}

}  // namespace VantorGame::Attributes
