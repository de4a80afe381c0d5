/*
 * Fills a Text component from the language manager once, on the first enable.
 */
#include "game/Localization/LocalizationText.h"

#include "game/Localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace VantorGame::Localization {

void LocalizationText::Reflect(engine::Reflector& r) { r.Field("key", key); }

void LocalizationText::OnEnable() {
    if (applied) return;
    // Marked before the lookup: an object without a Text counts as done too.
    applied = true;
    if (auto* t = GetComponent<engine::Text>()) t->text = LocalizationManager::GetInstance().GetValue(key);
}

}  // namespace VantorGame::Localization
