/*
 * Writes the level number into the Text on the same object, once at Start, between a prefix and a
 * suffix looked up in the localization manager.
 */
#include "game/UI/LevelText.h"

#include "game/Levels/LevelsManager.h"
#include "game/Localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace VantorGame::UI {

void LevelText::Reflect(engine::Reflector& r) {
    r.Field("prefix", prefix);
    r.Field("suffix", suffix);
}

int32_t LevelText::ShownLevel() {
    auto* lm = Levels::LevelsManager::Instance();
    const int32_t n = lm ? lm->CurrentLevelIndex() : -1;
    // A missing manager and a number of 0 or below both fall back to 1.
    return n > 0 ? n : 1;
}

void LevelText::Start() {
    auto& texts = Localization::LocalizationManager::GetInstance();
    if (auto* t = GetComponent<engine::Text>())
        t->text = texts.GetValue(prefix) + std::to_string(ShownLevel()) + texts.GetValue(suffix);
}

}  // namespace VantorGame::UI
