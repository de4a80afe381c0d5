/*
 * Fills in the version text at once, then leaves a coroutine to attach the close action after its
 * wait. A missing text or manager just leaves the label as authored.
 */
#include "game/UI/AboutCo.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Services/IronManager.h"

namespace VantorGame::UI {

void AboutCo::Reflect(engine::Reflector& r) { r.Field("_verText", _verText); }

void AboutCo::Start() {
    if (auto* text = _verText.Get())
        if (auto* iron = Services::IronManager::Instance()) text->text = iron->sdkVer;
    StartCoroutine(WireCloseLater());
}

engine::Routine AboutCo::WireCloseLater() {
    co_await engine::WaitForSecondsRealtime{1.0f};
    engine::Ref<AboutCo> self(this);
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([self] {
            // The listener holds a Ref and looks the panel up again, so a press after the panel is
            // gone does nothing.
            if (auto* about = self.Get()) engine::Destroy(about->gameObject());
        });
}

}  // namespace VantorGame::UI
