/*
 * Sets an Image's sprite from the language manager once, on the first enable.
 */
#include "game/Localization/LocalizationSprite.h"

#include "game/Localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"

namespace VantorGame::Localization {

void LocalizationSprite::Reflect(engine::Reflector& r) { r.Field("key", key); }

void LocalizationSprite::OnEnable() {
    // Later enables return here, so a sprite assigned by other code in between is kept.
    if (applied) return;
    applied = true;
    if (auto* image = GetComponent<engine::Image>()) image->sprite = LocalizationManager::GetInstance().GetSpriteValue(key);
}

}  // namespace VantorGame::Localization
