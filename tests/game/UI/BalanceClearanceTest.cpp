// The money balance draws over every page and pop-up, so money won there is seen arriving.
// Nothing a page or a pop-up shows may lie under it: a day's tile, a ribbon or a title
// half hidden behind the balance is what a player sees first on a pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TestClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/DataFiles.h"
#include "engine/services/LocalSocialProvider.h"
#include "engine/services/RecordingProviders.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Inventories/Purse.h"
#include "game/Levels/AppVars.h"
#include "game/Levels/LevelsManager.h"
#include "game/Levels/SimpleQuest.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "game/Services/IronManager.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "tests/game/UI/ShippedHud.h"

using namespace VantorGame;
using Managers::UIManager;

namespace {

// An upright rectangle in world coordinates, used to ask whether two things on the screen cover
// each other.
struct Box {
    // Starts inside out, so the first corner replaces all four limits. A box that never took in a
    // corner overlaps no ordinary box.
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    static Box Of(engine::RectTransform& rt) {
        Box b;
        // Taking the extremes of the corners works for a turned or mirrored rect too; the result
        // is then the upright box around it.
        for (const auto& c : rt.GetWorldCorners()) {
            b.left = std::min(b.left, c.x);
            b.right = std::max(b.right, c.x);
            b.bottom = std::min(b.bottom, c.y);
            b.top = std::max(b.top, c.y);
        }
        return b;
    }
    Box Grown(float by) const { return {left - by, bottom - by, right + by, top + by}; }
    // The comparisons are strict, so boxes that share just an edge do not overlap.
    bool Overlaps(const Box& o) const { return left < o.right && right > o.left && bottom < o.top && top > o.bottom; }
    float Area() const { return (right - left) * (top - bottom); }
    std::string ToString() const {
        // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + temporary.
        std::string s = "[";
        s += std::to_string(int(left));
        s += "..";
        s += std::to_string(int(right));
        s += "] x [";
        s += std::to_string(int(bottom));
        s += "..";
        s += std::to_string(int(top));
        s += "]";
        return s;
    }
};

// What a text covers: its rect's width (the glyphs' width is not known here, so all of
// it), but only its lines' height where its alignment puts them.
Box TextBox(engine::Text& text, Box rect) {
    const int lines = 1 + int(std::count(text.text.begin(), text.text.end(), '\n'));
    // A line counts as 1.25 times the font size, and lines are told apart by newlines. Two lines
    // at size 40 take 100, but never more than the rect's own height.
    const float height = std::min(rect.top - rect.bottom, float(text.fontSize) * 1.25f * float(lines));
    const float pivot = engine::Text::AlignmentPivot(text.alignment).y;
    // The pivot shares out the spare height: 0 keeps the lines at the bottom and 1 puts them at
    // the top. With 100 of text in a rect of 300, a pivot of 0.5 lifts the bottom by 200 * 0.5 =
    // 100.
    const float bottom = rect.bottom + (rect.top - rect.bottom - height) * pivot;
    rect.bottom = bottom;
    rect.top = bottom + height;
    return rect;
}

// Sets up what the shipped UI expects around it: recording ads, local social services, a level
// manager, the quest flags and a player with a purse. Each case then spawns its own UI into this
// world.
class BalanceClearance : public ::testing::Test {
protected:
    BalanceClearance() : clock(8 * 3600) {
        // A fixed local time, so that whatever reads the clock sees the same day in every run.
        clock.SetLocal(2026, 12, 23, 10, 0, 0);
        engine::Services::SetAds(std::make_unique<engine::RecordingAdsProvider>());
        engine::Services::SetSocial(std::make_unique<engine::LocalSocialProvider>());
        hud->AddSubsystem<engine::ServicesSystem>();
        // Pending rewarded videos are static state that outlives a test, so they are cleared here
        // as well as in the destructor.
        Services::ShowRewardedVideoScript::ResetPending();
        Services::IronManager::Instance()->Init();
        auto* lm = hud.world().Create("LevelsManager")->AddComponent<Levels::LevelsManager>();
        lm->currentLevelIndex = 1;
        auto* flags = hud.world().Create("AppVars");
        flags->AddComponent<Levels::AppVars>();
        flags->AddComponent<Levels::SimpleQuest>();
        auto* spy = hud.world().Create("Player");
        spy->tag = "Player";
        spy->AddComponent<Inventories::Purse>();
        hud.Spawn("prefabs/GameFlow");
        hud.Step();
    }
    ~BalanceClearance() override {
        // The play count is static and the cases change it, so it goes back to 1 for the tests
        // that follow.
        UIManager::CurrentLevelPlayCount = 1;
        Services::ShowRewardedVideoScript::ResetPending();
        engine::Services::Reset();
    }

    // Members are built in this order and destroyed in reverse, so the data folder and the clock
    // are in place before the HUD's world exists and stay until it is gone.
    engine::testing::ScopedDataDir data;
    engine::testing::ScopedClock clock;
    hudtest::ShippedHud hud;
};

TEST_F(BalanceClearance, NothingOnAPageOrAPopUpLiesUnderTheBalance) {
    struct Case {
        const char* name;
        std::function<void(UIManager&)> open;
        // Play count the UI is spawned with. The skin offer and play cases fire the same
        // LevelStart event and differ in this number alone, 0 against 1.
        int playCount = 1;
    };
    const std::vector<Case> cases = {
        {"main page", [](UIManager&) {}},
        {"sign-in", [](UIManager& u) { u.ShowSignIn(); }},
        {"lucky wheel", [](UIManager& u) { u.ShowLotter(); }},
        {"reward box", [](UIManager& u) { u.ShowLotter2(); }},
        {"card flop", [](UIManager& u) { u.ShowFlopBox(); }},
        {"online reward", [](UIManager& u) { u.ShowOnlineUI(); }},
        {"rating", [](UIManager& u) { u.ShowShareUI(); }},
        {"skin offer", [](UIManager& u) { u.fsm->Fire("LevelStart"); }, 0},
        {"play", [](UIManager& u) { u.fsm->Fire("LevelStart"); }},
        {"revive", [](UIManager& u) {
             // The revive pop-up belongs to a running level, so the level is started first; the
             // won and failed cases do the same before their own event.
             u.fsm->Fire("LevelStart");
             u.ShowReviveUI();
         }},
        {"level won", [](UIManager& u) {
             u.fsm->Fire("LevelStart");
             u.fsm->Fire("LevelWin");
         }},
        {"level failed", [](UIManager& u) {
             u.fsm->Fire("LevelStart");
             u.fsm->Fire("LevelFail");
         }},
    };
    const float screen = float(engine::Screen::width()) * float(engine::Screen::height());
    // Counts the cases where the balance was showing. Without it, a balance hidden everywhere
    // would skip every overlap check and the test would still pass.
    int judged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the UI is spawned, so the new UI finds the case's count from its first frame.
        UIManager::CurrentLevelPlayCount = c.playCount;
        auto* ui = hud.Spawn("prefabs/ui/UI")->GetComponent<UIManager>();
        ASSERT_NE(ui, nullptr);
        hud.Step(2);
        c.open(*ui);
        // Pop-ups scale in, and some pages only after a moment.
        hud.Step(60);
        engine::Transform* balance = ui->transform()->Find("Balance");
        ASSERT_NE(balance, nullptr);
        if (balance->gameObject()->activeInHierarchy()) {
            ++judged;
            // A little air around it, so nothing touches it either.
            const Box keepOut = Box::Of(*balance->gameObject()->GetComponent<engine::RectTransform>()).Grown(16);
            for (auto* g : ui->gameObject()->GetComponentsInChildren<engine::Graphic>(false)) {
                // Skips what a player cannot see, which includes graphics under 5% opacity, and
                // the balance's own parts, which would always overlap it.
                if (!g->IsDrawn() || g->color.a < 0.05f || g->transform()->IsChildOf(balance)) continue;
                Box box = Box::Of(*g->rectTransform());
                // Screens and cards behind everything: the balance sits on them by design.
                if (box.Area() > 0.3f * screen) continue;
                auto* text = dynamic_cast<engine::Text*>(g);
                // The size test above used the whole rect; for the overlap a text is cut down to
                // its lines, since the empty part of a tall rect hides nothing.
                if (text) box = TextBox(*text, box);
                EXPECT_FALSE(box.Overlaps(keepOut))
                    << engine::ObjectPath(*g->gameObject()) << (text ? " \"" + text->text + "\"" : std::string())
                    << " at " << box.ToString() << " lies under the balance at " << keepOut.ToString();
            }
        }
        // Each case starts from a newly spawned UI, so an open pop-up or a fired event does not
        // carry over. The frame after it lets the destruction take effect before the next spawn.
        engine::Destroy(ui->gameObject());
        hud.Step();
    }
    // There are twelve cases, so the balance may be hidden in up to four of them.
    EXPECT_GE(judged, 8) << "the balance showed on most of the pages";
}

}  // namespace
