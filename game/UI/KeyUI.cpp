/*
 * Shows one child object per key held. Start finds the key pack, subscribes to its change event
 * and refreshes once, and each later change refreshes again.
 */
#include "game/UI/KeyUI.h"

#include "game/Inventories/KeyPack.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace VantorGame::UI {

void KeyUI::Reflect(engine::Reflector& r) { r.Method("OnKeyPackChanged", &KeyUI::OnKeyPackChanged); }

void KeyUI::Start() {
    kp = engine::Ref<Inventories::KeyPack>(engine::Engine::Current()->FindObjectOfType<Inventories::KeyPack>());
    if (!kp) return;
    kp->OnChange.AddListener(this, &KeyUI::OnKeyPackChanged);
    OnKeyPackChanged();
}

void KeyUI::OnKeyPackChanged() {
    if (!kp) return;
    float count = kp->GetCount();
    auto* t = transform();
    // Child i shows while the count is above i: a count of 2 shows children 0 and 1 and hides the
    // rest.
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(count > float(i));
}

}  // namespace VantorGame::UI
