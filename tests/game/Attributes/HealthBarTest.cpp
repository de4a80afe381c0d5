#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../UI/ShippedHud.h"
#include "game/Attributes/Health.h"
#include "game/Attributes/HealthBar.h"
#include "game/Stats/BaseStats.h"
#include "game/Stats/Progression.h"
#include "game/UI/BloodIcon.h"
#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace VantorGame;
using Attributes::HealthBar;
using UI::BloodIcon;

namespace {

// A character with the shipped health bar nested in it; `maxPoints` 0 gives it no stats
// (a maximum of 1).
class HealthBarTest : public ::testing::Test {
protected:
    void Make(float maxPoints) {
        hud->BeginBatch();
        character = hud.world().Create("Soldier");
        if (maxPoints > 0) {
            auto table = std::make_shared<Stats::Progression>();
            table->characterClasses = {{Stats::CharacterClass::Player, {{Stats::Stat::Health, {maxPoints}}}}};
            character->AddComponent<Stats::BaseStats>()->progression = table;
        }
        health = character->AddComponent<Attributes::Health>();
        auto* go = hud.Spawn("prefabs/ui/HealthBar", character->transform());
        hud->EndBatch();
        bar = go->GetComponent<HealthBar>();
    }
    bool Shown() const { return bar->rootCanvas->enabled(); }
    /// Level each heart shows (-1 empty), read back from its pictures.
    std::vector<int> Levels() const {
        std::vector<int> out;
        for (auto& icon : bar->bloodBarIcons) {
            auto* blood = icon->GetComponent<BloodIcon>();
            int current = -2;
            for (size_t k = 0; k < blood->bloodMappingSprite.size(); ++k)
                if (blood->bloodMappingSprite[k] == blood->currentImg->sprite) current = int(k);
            bool next = blood->nextImg->enabled();
            if (next) {
                EXPECT_EQ(blood->nextImg->sprite, blood->bloodMappingSprite[size_t(current + 1)]);
            }
            out.push_back(next ? current : (current == 0 ? -1 : -2));
        }
        return out;
    }
    /// Whether each heart's first child (its fill) is still on.
    std::vector<bool> Fills() const {
        std::vector<bool> out;
        for (auto& icon : bar->bloodBarIcons) out.push_back(icon->transform()->GetChild(0)->gameObject()->activeSelf());
        return out;
    }

    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& t : hud.world().log().Texts()) n += t == text ? 1 : 0;
        return n;
    }

    hudtest::ShippedHud hud;
    engine::GameObject* character = nullptr;
    Attributes::Health* health = nullptr;
    HealthBar* bar = nullptr;
};

TEST_F(HealthBarTest, StacksPointsPastTenAsLayersOnTenHearts) {
    struct Case {
        float maxPoints, points;
        std::vector<int> levels;
    } cases[] = {
        {5, 3, {0, 0, 0, -1, -1}},
        {30, 23, {2, 2, 2, 1, 1, 1, 1, 1, 1, 1}},
        {30, 20, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {12, 12, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " of " << c.maxPoints);
        Make(c.maxPoints);
        hud.Step();
        health->TakeDamage(nullptr, c.maxPoints - c.points);
        hud.Step();
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Levels(), c.levels);
        EXPECT_EQ(bar->bgContainer->childCount(), int(c.levels.size())) << "the old hearts are gone";
        hud->Destroy(character);
        hud.Step();
    }
}

TEST_F(HealthBarTest, BuildsOnceOnTheFirstFrameAndRebuildsAtTheEndOfTheFrameOfAHit) {
    Make(5);
    hud.Step();
    ASSERT_EQ(Levels(), (std::vector<int>{0, 0, 0, 0, 0}));
    auto first = bar->bloodBarIcons;
    hud.Step(3);
    EXPECT_EQ(bar->bloodBarIcons.front().Get(), first.front().Get()) << "no rebuild without a change";
    EXPECT_EQ(LogCount("2:5"), 5);

    // A hit: the old hearts go and the new ones are made in the same frame.
    health->TakeDamage(nullptr, 2);
    hud.Step();
    EXPECT_TRUE(first.front().IsGone());
    EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 0, -1, -1}));
    EXPECT_EQ(LogCount("1:3"), 2);
    // The next frame hides the fills of the hearts past the points.
    hud.Step();
    EXPECT_EQ(Fills(), (std::vector<bool>{true, true, true, false, false}));

    // The hearts stand in a centred row.
    std::vector<float> xs;
    for (auto& icon : bar->bloodBarIcons) xs.push_back(icon->GetComponent<engine::RectTransform>()->anchoredPosition().x);
    EXPECT_EQ(xs, (std::vector<float>{-112, -56, 0, 56, 112}));
}

TEST_F(HealthBarTest, HiddenWhileDeadAndRebuiltOnRevive) {
    Make(5);
    hud.Step();
    health->TakeDamage(nullptr, 5);
    hud.Step();
    EXPECT_FALSE(Shown());
    health->Heal(3, true);  // revived
    hud.Step();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 0, -1, -1}));
}

// The bar is a flat card over the character: however he turns, it lies in the view's plane
// (a bar turned with him reads as a striped pole through his head).
TEST_F(HealthBarTest, FacesTheCameraHoweverTheCharacterTurns) {
    auto* cam = hud.world().Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 14, -10});
    cam->transform()->SetEulerAngles({40, 0, 0});
    Make(30);
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        character->transform()->SetEulerAngles({0, yaw, 0});
        hud.world().Step();
        engine::Vector3 normal = bar->transform()->forward();
        engine::Vector3 view = cam->transform()->forward();
        EXPECT_GT(glm::dot(normal, view), 0.9999f) << "yaw " << yaw;
    }
}

// Neighbouring stacks of ten get pictures far apart in colour, so 30 points (third stack on
// top) and 20 (second on top) read differently at a glance.
TEST_F(HealthBarTest, NeighbouringStacksHaveDistinctColours) {
    Make(30);
    hud.world().Step();
    auto* blood = bar->bloodBarIcons.front()->GetComponent<BloodIcon>();
    auto colour = [&](size_t k) {
        const engine::Texture2D& t = *blood->bloodMappingSprite[k]->texture;
        return t.GetPixel(t.width() / 2, t.height() / 2);
    };
    for (size_t k = 1; k + 1 < blood->bloodMappingSprite.size(); ++k) {
        engine::Color a = colour(k), b = colour(k + 1);
        float distance = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        EXPECT_GT(distance, 0.8f) << "stacks " << k << " and " << k + 1;
    }
}

TEST_F(HealthBarTest, AnObjectWithoutStatsNeverShowsABar) {
    Make(0);
    EXPECT_EQ(bar->healthComponent.Get(), health) << "found above the bar";
    hud.Step(2);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(bar->bloodBarIcons.empty());
}

TEST(BloodIcon, ShowsTheLayerOverTheOneBelowAndKeepsToItsPictures) {
    hudtest::ShippedHud hud;
    auto* icon = hud.Spawn("prefabs/ui/BloodIcon")->GetComponent<BloodIcon>();
    const auto& pics = icon->bloodMappingSprite;
    ASSERT_GE(pics.size(), 3u);
    struct Case {
        int level;
        size_t current;
        bool next;
        size_t nextPicture;
    } cases[] = {
        {0, 0, true, 1}, {-1, 0, false, 0}, {1, 1, true, 2}, {-5, 0, false, 0},
        {int(pics.size()) + 3, pics.size() - 1, true, pics.size() - 1},  // past the list: the top picture
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        icon->SetBloodLevel(c.level);
        EXPECT_EQ(icon->currentImg->sprite, pics[c.current]);
        EXPECT_EQ(icon->nextImg->enabled(), c.next);
        if (c.next) {
            EXPECT_EQ(icon->nextImg->sprite, pics[c.nextPicture]);
        }
    }
}

}  // namespace
