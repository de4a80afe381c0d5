/*
 * Checks how toggles in a ToggleGroup switch each other, which changes they raise and in what
 * order. Build makes a row of tabs, and the tests then act by taps or setter calls and compare two
 * things: the states read from the toggles and the log the listeners write. The log keeps growing
 * until a test clears it, and entries such as "2+" give the tab's index and its new state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::testing {
namespace {

class ToggleTest : public UiTest {
protected:
    // Sets each state silently before the toggle joins the group and gets its listener, so the log
    // holds only what the group does later. An initiallyOn that matches no index, such as -1,
    // leaves all of them off.
    void Build(int n, bool allowSwitchOff, int initiallyOn) {
        canvas = MakeCanvas();
        GameObject* holder = MakeWidget(canvas, "Tabs", {1000, 100});
        group = holder->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (int i = 0; i < n; ++i) {
            GameObject* go = MakeWidget(holder, "Tab" + std::to_string(i), {100, 100}, {-400.0f + 200 * i, 0});
            auto* t = go->AddComponent<Toggle>();
            t->SetIsOnWithoutNotify(i == initiallyOn);
            t->SetGroup(group);
            t->onValueChanged.AddListener([this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
        world.Step();  // the group settles on its first frame
    }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (auto* t : toggles) s.push_back(t->isOn());
        return s;
    }
    // Tabs sit at -400 + 200 * i from the middle of a 1080 x 1920 screen, so tab 2 is at x 540 -
    // 400 + 400 = 540. The offsets in Build must change together with this.
    Vector2 TabCentre(int i) const { return {140.0f + 200 * i, 960}; }

    GameObject* canvas = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, GroupKeepsOneOnAndRaisesEachChangeOnce) {
    Build(3, false, 0);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(changes.empty());

    Tap(TabCentre(2));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The toggle that gives way is heard before the one that takes over.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));

    // Tapping the one that is on changes nothing and raises nothing.
    changes.clear();
    Tap(TabCentre(2));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(changes.empty());
    // The group refuses to let its only active toggle go, and the second call then changes
    // nothing. Had the first gone through, the log would hold "2-" and "2+".
    toggles[2]->SetIsOn(false);
    toggles[2]->SetIsOn(true);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(changes.empty());

    // From code: partners follow, and without notification nobody hears of it.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(changes.empty());
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"1-", "0+"}));
}

TEST_F(ToggleTest, AllowSwitchOffLetsTheLastOneGo) {
    Build(2, true, 1);
    Tap(TabCentre(1));
    EXPECT_EQ(States(), (std::vector<bool>{false, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"1-"}));
    Tap(TabCentre(0));
    EXPECT_EQ(States(), (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, GroupWithNoneOnTurnsTheFirstOnAtStart) {
    // The listeners are attached before the frame in which the group settles, so its own choice of
    // tab 0 is recorded like any other change.
    Build(3, false, -1);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"0+"}));
}

TEST_F(ToggleTest, CopiedPageKeepsItsOwnGroup) {
    Build(2, false, 0);
    GameObject* tabs = canvas->transform()->Find("Tabs")->gameObject();
    GameObject* copy = world->Instantiate(tabs, canvas->transform());
    world.Step();
    auto copies = copy->GetComponentsInChildren<Toggle>();
    ASSERT_EQ(copies.size(), 2u);
    // The copied toggles must point to the copied group, or switching one of them would also
    // switch the original tabs.
    EXPECT_EQ(copies[0]->group(), copy->GetComponent<ToggleGroup>());
    copies[1]->SetIsOn(true);
    EXPECT_FALSE(copies[0]->isOn());
    // The original group is untouched.
    EXPECT_EQ(States(), (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, CheckmarkFollowsTheState) {
    Build(2, false, 0);
    GameObject* mark = MakeWidget(toggles[1]->gameObject(), "Checkmark", {20, 20});
    auto* img = mark->GetComponent<Image>();
    toggles[1]->graphic.Reset(img);
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(img->canvasTint.a, 1);
    // Tab 1 is never set directly here: the group turns it off, and its checkmark must fade at
    // once, with no frame stepped in between.
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(img->canvasTint.a, 0);
}

}  // namespace
}  // namespace engine::testing
