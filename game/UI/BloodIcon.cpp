#include "game/UI/BloodIcon.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace VantorGame::UI {

void BloodIcon::Reflect(engine::Reflector& r) {
    r.Field("bloodMappingSprite", bloodMappingSprite);
    r.Field("currentImg", currentImg);
    r.Field("nextImg", nextImg);
    r.Method("SetBloodLevel", &BloodIcon::SetBloodLevel);
}

std::shared_ptr<engine::Sprite> BloodIcon::Picture(int32_t index) const {
    if (bloodMappingSprite.empty()) return nullptr;
    // A character with more points than authored layers keeps showing the top layer
    // rather than reading past the list.
    return bloodMappingSprite[size_t(std::clamp<int32_t>(index, 0, int32_t(bloodMappingSprite.size()) - 1))];
}

void BloodIcon::SetBloodLevel(int32_t level) {
    if (level < 0) {
        if (currentImg) currentImg->sprite = Picture(0);
        if (nextImg) nextImg->SetEnabled(false);
        return;
    }
    if (nextImg) {
        nextImg->SetEnabled(true);
        nextImg->sprite = Picture(level + 1);
    }
    if (currentImg) currentImg->sprite = Picture(level);
}

}  // namespace VantorGame::UI
