/*
 * Draws one slot of a five-level strip from the current level number. EveryFive_Boss, run from
 * Start, splits the number into a group and a place in it, then compares that place with this slot
 * to choose a type. SetStatus clears the old pictures and shows those for the type.
 */
#include "game/UI/LevelStatusIcon.h"

#include <string>

#include "game/Levels/LevelsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VantorGame::UI {
namespace {
void Show(const engine::Ref<engine::Image>& image, bool visible) {
    if (image) image->gameObject()->SetActive(visible);
}
}  // namespace

void LevelStatusIcon::Reflect(engine::Reflector& r) {
    r.Field("levelIndex", levelIndex);
    r.Field("normalLevelIcon1", normalLevelIcon1);
    r.Field("normalLevelIcon2", normalLevelIcon2);
    r.Field("normalLevelIcon3", normalLevelIcon3);
    r.Field("bossLevelIcon1", bossLevelIcon1);
    r.Field("bossLevelIcon2", bossLevelIcon2);
    r.Field("lightLevelIcon", lightLevelIcon);
    r.Field("levelTxt", levelTxt);
    r.Method("EveryFive_Boss", &LevelStatusIcon::EveryFive_Boss);
}

void LevelStatusIcon::EveryFive_Boss() {
    int32_t n = 1;
    if (auto* lm = Levels::LevelsManager::Instance()) n = lm->CurrentLevelIndex();
    // A level scene opened before any level was loaded has no number yet (-1): draw it
    // as the first level rather than as group 0.
    if (n < 1) n = 1;
    // Adding 4 before the integer division rounds up: levels 1 to 5 give group 1, level 6 gives
    // group 2. At level 7 the slot with levelIndex 1 reads "2 - 2".
    if (levelTxt) levelTxt->text = std::to_string((n + 4) / 5) + " - " + std::to_string(levelIndex + 1);
    int32_t r = n % 5;
    // A multiple of five leaves remainder 0 but stands in fifth place: level 10 gives 5, level 7
    // gives 2.
    int32_t current = r == 0 ? 5 : r;
    int32_t slot = levelIndex + 1;
    // The current slot is a boss only when the remainder is 0, which is also when it is the fifth
    // slot.
    if (slot == current) SetStatus(r == 0 ? LevelStatusType::Boss : LevelStatusType::Normal, true);
    else if (slot < current) SetStatus(LevelStatusType::Normal, false);
    else SetStatus(levelIndex == 4 ? LevelStatusType::Boss : LevelStatusType::Default, false);
}

void LevelStatusIcon::SetStatus(LevelStatusType lsType, bool check) {
    // The switch below only turns pictures on, so those of the previous status must go off first.
    UpdateIconStatus();
    switch (lsType) {
        case LevelStatusType::Boss: Show(check ? bossLevelIcon2 : bossLevelIcon1, true); break;
        case LevelStatusType::Normal:
            if (check) {
                Show(normalLevelIcon2, true);
            } else {
                Show(normalLevelIcon1, true);
                Show(lightLevelIcon, true);
            }
            break;
        case LevelStatusType::Default: Show(normalLevelIcon3, true); break;
    }
}

void LevelStatusIcon::UpdateIconStatus() {
    for (auto* image : {&normalLevelIcon1, &normalLevelIcon2, &normalLevelIcon3, &bossLevelIcon1, &bossLevelIcon2,
                        &lightLevelIcon})
        Show(*image, false);
}

}  // namespace VantorGame::UI
