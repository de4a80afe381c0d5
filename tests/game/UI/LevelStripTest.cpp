/*
 * Checks which label and pictures the five slots of the HUD's level strip show for a given level.
 * Strip builds a new world for each case, sets the level before the HUD is spawned, and returns
 * what the slots show as plain strings that outlive that world. Shown does the reading, turning
 * the active pictures of an icon into one string that the tables can compare. The second test
 * skips the strip and drives a single icon through SetStatus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Levels/LevelsManager.h"
#include "ShippedHud.h"
#include "game/UI/LevelStatusIcon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using VantorGame::UI::LevelStatusIcon;

namespace {

// What one slot shows: its label and the pictures that are on, by their object names.
struct Slot {
    std::string label;
    std::string shown;
};

// Names are joined with "+" in the order of this list, normal pictures first and the light last,
// so a passed level reads "Passed+Light" and never the reverse. An empty string means that no
// picture is on.
std::string Shown(LevelStatusIcon* icon) {
    std::string out;
    for (auto* image : {&icon->normalLevelIcon1, &icon->normalLevelIcon2, &icon->normalLevelIcon3,
                        &icon->bossLevelIcon1, &icon->bossLevelIcon2, &icon->lightLevelIcon})
        if ((*image)->gameObject()->activeSelf()) out += (out.empty() ? "" : "+") + (*image)->name();
    return out;
}

// The shipped strip for a level number (none: no level manager at all).
std::vector<Slot> Strip(std::optional<int> level) {
    hudtest::ShippedHud hud;
    if (level) hud.world().Create("LevelsManager")->AddComponent<VantorGame::Levels::LevelsManager>()->currentLevelIndex = *level;
    auto* page = hud.Spawn("prefabs/ui/HUD");
    hud.Step();
    std::vector<Slot> slots;
    // Object names count from 1 while levelIndex counts from 0.
    for (int i = 1; i <= 5; ++i) {
        auto* go = page->transform()->Find("LevelStrip/Level " + std::to_string(i));
        auto* icon = go ? go->gameObject()->GetComponent<LevelStatusIcon>() : nullptr;
        EXPECT_TRUE(icon) << "slot " << i;
        // Returning early leaves the list short, and the caller's size check then stops the test
        // before it indexes a slot that is not there.
        if (!icon) return slots;
        EXPECT_EQ(icon->levelIndex, i - 1);
        slots.push_back({icon->levelTxt->text, Shown(icon)});
    }
    return slots;
}

TEST(LevelStrip, ShowsTheGroupAndWhereTheLevelSitsInIt) {
    const std::string P = "Passed+Light", C = "Current", N = "Next", B = "BossNext", BC = "BossCurrent";
    // Levels come in groups of five. For level 23, (23 - 1) / 5 = 4 gives group "5" and (23 - 1) %
    // 5 = 2 makes the third slot current, with two passed before it. The fifth slot is the boss's,
    // so level 10 expects "BossCurrent" there.
    struct Case {
        std::optional<int> level;
        std::string group;
        std::vector<std::string> shown;
    } cases[] = {
        {7, "2", {P, C, N, N, B}},
        {10, "2", {P, P, P, P, BC}},
        {5, "1", {P, P, P, P, BC}},
        {6, "2", {C, N, N, N, B}},
        {1, "1", {C, N, N, N, B}},
        {23, "5", {P, P, C, N, B}},
        {std::nullopt, "1", {C, N, N, N, B}},  // no level manager: as level 1
        {-1, "1", {C, N, N, N, B}},            // a manager before its first load: as level 1
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.level ? "level " + std::to_string(*c.level) : "no level manager");
        auto slots = Strip(c.level);
        ASSERT_EQ(slots.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(slots[size_t(i)].label, c.group + " - " + std::to_string(i + 1));
            EXPECT_EQ(slots[size_t(i)].shown, c.shown[size_t(i)]) << "slot " << i + 1;
        }
    }
}

TEST(LevelStrip, SetStatusShowsOnePictureAfterHidingTheRest) {
    hudtest::ShippedHud hud;
    auto* icon = hud.Spawn("prefabs/ui/LevelIcon")->GetComponent<LevelStatusIcon>();
    hud.Step();
    using VantorGame::UI::LevelStatusType;
    // The flag reads differently by type: for Boss and Normal true means the current level, for
    // Normal false means a passed one, and Default ignores it.
    struct Case {
        LevelStatusType type;
        bool check;
        std::string shown;
    } cases[] = {
        {LevelStatusType::Boss, true, "BossCurrent"},   {LevelStatusType::Boss, false, "BossNext"},
        {LevelStatusType::Normal, true, "Current"},     {LevelStatusType::Normal, false, "Passed+Light"},
        {LevelStatusType::Default, true, "Next"},       {LevelStatusType::Default, false, "Next"},
    };
    // One icon serves all rows, so a picture left on by the previous row would appear in the
    // joined string.
    for (auto& c : cases) {
        icon->SetStatus(c.type, c.check);
        EXPECT_EQ(Shown(icon), c.shown) << int(c.type) << " " << c.check;
    }
    // Called on its own, this switches the pictures off and picks no new one.
    icon->UpdateIconStatus();
    EXPECT_EQ(Shown(icon), "");
}

}  // namespace
