// Keys go to one receiver, as a click would: the topmost one that a click at its centre
// reaches and that takes the key now.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::testing {
namespace {

// A widget answering a key; logs "<name> down" and "<name> up".
class KeyProbe : public Component, public IKeyHandler {
public:
    // Has to be set before a key arrives, as the handlers write through it unchecked; Receiver
    // points it at the fixture's log.
    std::vector<std::string>* log = nullptr;
    KeyCode key = KeyCode::Space;
    // Cleared to make a probe decline its own key while it stays in place and can still be hit.
    bool takes = true;
    bool TakesKey(KeyCode k) const override { return takes && k == key; }
    void OnKeyDown(KeyCode) override { log->push_back(gameObject()->name + " down"); }
    void OnKeyUp(KeyCode) override { log->push_back(gameObject()->name + " up"); }
};

class KeyRoutingTest : public UiTest {
public:
    using UiTest::MakeWidget;
    // Input is reached through static calls, so keys left down would carry over into another test.
    // The last test here ends with A still held, which is why the destructor resets too.
    KeyRoutingTest() { Input::Reset(); }
    ~KeyRoutingTest() override { Input::Reset(); }

    KeyProbe* Receiver(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos = {0, 0}) {
        auto* probe = MakeWidget(parent, name, size, pos)->AddComponent<KeyProbe>();
        probe->log = &log;
        return probe;
    }
    // Records the canvas so that the table test can destroy it after its row; canvases made with
    // MakeCanvas directly are not in the list.
    GameObject* Canvas(const std::string& name, int sortingOrder = 0) {
        canvases.push_back(MakeCanvas(name, sortingOrder));
        return canvases.back();
    }
    /// A full-screen raycast target: what a pop-up's shade is.
    GameObject* Cover(GameObject* parent, const std::string& name = "Cover") {
        // Anchors from corner to corner with a zero size delta give exactly the parent's rect, so
        // it fills the screen only under a parent that does.
        return MakeWidget(parent, name, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    }
    // Each frame starts as the app's does: the key edges of the last frame are cleared.
    void Key(KeyCode key, bool down) {
        Input::BeginFrame();
        // The key state must be in place before the step, because the handlers are called during
        // it.
        Input::SetKey(key, down);
        world.Step();
    }
    // Press and release take a frame each, so both edges are seen.
    void Space() {
        Key(KeyCode::Space, true);
        Key(KeyCode::Space, false);
    }

    // Shared by all probes of a test, so it shows the order of events across receivers as well as
    // within one.
    std::vector<std::string> log;
    std::vector<GameObject*> canvases;
};

using Strings = std::vector<std::string>;

// Stacks of pages and pop-ups, and who the space bar reaches on each.
TEST_F(KeyRoutingTest, TheSpaceBarReachesTheTopmostReceiverAClickCouldReach) {
    struct Case {
        const char* name;
        // The lambdas capture nothing and work through the fixture passed in, so the helpers they
        // call must be public.
        std::function<void(KeyRoutingTest&, GameObject* canvas)> build;
        const char* reached;  // empty: nobody
    };
    const Case cases[] = {
        {"a page alone", [](KeyRoutingTest& t, GameObject* c) { t.Receiver(c, "Next", {300, 100}); }, "Next"},
        {"a page under a pop-up without a key of its own",
         [](KeyRoutingTest& t, GameObject* c) {
             t.Receiver(c, "Next", {300, 100});
             t.Cover(c, "Rating");
         },
         ""},
        {"a page under a pop-up with a key",
         [](KeyRoutingTest& t, GameObject* c) {
             t.Receiver(c, "Next", {300, 100});
             // The button is a child of the cover and so is drawn above it, while the page's
             // button stays hidden below.
             t.Receiver(t.Cover(c, "Rating"), "Later", {300, 100}, {0, -400});
         },
         "Later"},
        {"a pop-up's button drawn under the page's shade is covered too",
         [](KeyRoutingTest& t, GameObject* c) {
             t.Receiver(c, "Under", {300, 100});
             t.Receiver(c, "Over", {300, 100}, {0, 500});
             t.Cover(c);
         },
         ""},
        {"a receiver covered only at its centre",
         [](KeyRoutingTest& t, GameObject* c) {
             // Wide spans x from -400 to 400 and the badge just -50 to 50. A click at x = 200
             // would still reach Wide, but the centre alone decides.
             t.Receiver(c, "Wide", {800, 100});
             t.MakeWidget(c, "Badge", {100, 100});
         },
         ""},
        {"of two side by side, the one drawn later",
         [](KeyRoutingTest& t, GameObject* c) {
             // The two span -450 to -150 and 150 to 450, so neither covers the other and drawing
             // order settles it.
             t.Receiver(c, "Left", {300, 100}, {-300, 0});
             t.Receiver(c, "Right", {300, 100}, {300, 0});
         },
         "Right"},
        {"the topmost declines: the next one a click could reach takes it",
         [](KeyRoutingTest& t, GameObject* c) {
             t.Receiver(c, "Left", {300, 100}, {-300, 0});
             t.Receiver(c, "Right", {300, 100}, {300, 0})->takes = false;
         },
         "Left"},
        {"a cover that blocks no raycasts lets the key through",
         [](KeyRoutingTest& t, GameObject* c) {
             t.Receiver(c, "Next", {300, 100});
             t.Cover(c)->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         "Next"},
        {"a cover that is no raycast target lets the key through",
         [](KeyRoutingTest& t, GameObject* c) {
             t.Receiver(c, "Next", {300, 100});
             t.Cover(c)->GetComponent<Image>()->raycastTarget = false;
         },
         "Next"},
        {"a pop-up on a canvas sorted above",
         [](KeyRoutingTest& t, GameObject* c) {
             t.Receiver(t.Cover(t.Canvas("Popups", 5), "Sign-in"), "Claim", {300, 100});
             t.Receiver(c, "Start", {0, 0}, {0, 0});
         },
         "Claim"},
        {"a receiver whose only graphic is a child's",
         [](KeyRoutingTest& t, GameObject* c) {
             KeyProbe* parent = t.Receiver(c, "Card", {300, 100});
             // A click at the card's centre now lands on Face, which has no handler; the hit has
             // to count for the parent that does.
             parent->GetComponent<Image>()->raycastTarget = false;
             t.MakeWidget(parent->gameObject(), "Face", {200, 80});
         },
         "Card"},
        {"a hidden pop-up covers nothing",
         [](KeyRoutingTest& t, GameObject* c) {
             t.Receiver(c, "Next", {300, 100});
             t.Cover(c, "Rating")->SetActive(false);
         },
         "Next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.build(*this, Canvas("Page"));
        log.clear();
        const std::string reached = c.reached;
        // Asked before the key is pressed, so that the query and the actual delivery below are
        // both held to the same answer.
        GameObject* target = events->KeyTarget(KeyCode::Space);
        EXPECT_EQ(target ? target->name : "", reached);
        Space();
        EXPECT_EQ(log, reached.empty() ? Strings{} : (Strings{reached + " down", reached + " up"}));
        // The rows share one world, so the canvases of this one, any extra pop-up canvas included,
        // must go before the next is built, or their covers would still block. Clearing the list
        // keeps them from being destroyed twice.
        for (GameObject* made : canvases) Destroy(made);
        canvases.clear();
        world.Step();
    }
}

// Like a press, a held key belongs to the receiver that took it: its release goes back there
// even when a pop-up has covered it since, and the next press goes to the pop-up.
TEST_F(KeyRoutingTest, AHeldKeyIsReleasedWhereItWentDown) {
    GameObject* canvas = MakeCanvas();
    Receiver(canvas, "Pad", {0, 0}, {0, 0});
    // With a zero size delta the pad's size comes from its anchors alone; spreading them gives it
    // an area that can be hit.
    canvas->GetComponentInChildren<KeyProbe>()->GetComponent<RectTransform>()->SetAnchorMax({1, 1});
    Key(KeyCode::Space, true);
    Key(KeyCode::Space, true);  // held: no second press
    EXPECT_EQ(log, (Strings{"Pad down"}));
    GameObject* popup = Cover(canvas, "Offer");
    Receiver(popup, "Decline", {300, 100});
    // Routing the release by what is on top now would log "Decline up" without a press and leave
    // the pad held.
    Key(KeyCode::Space, false);
    EXPECT_EQ(log, (Strings{"Pad down", "Pad up"}));
    Space();
    EXPECT_EQ(log, (Strings{"Pad down", "Pad up", "Decline down", "Decline up"}));
}

// Each key finds its own receiver; a key no receiver wants goes nowhere.
TEST_F(KeyRoutingTest, EachKeyGoesToAReceiverThatWantsIt) {
    GameObject* canvas = MakeCanvas();
    // Pad spans y from -900 to -100 and Menu from 450 to 550, so neither hides the other and the
    // key alone picks the receiver.
    Receiver(canvas, "Pad", {1000, 800}, {0, -500})->key = KeyCode::Space;
    Receiver(canvas, "Menu", {300, 100}, {0, 500})->key = KeyCode::Return;
    Key(KeyCode::Return, true);
    Key(KeyCode::Space, true);
    Key(KeyCode::A, true);
    EXPECT_EQ(log, (Strings{"Menu down", "Pad down"}));
    // Both releases are set in one frame, which the Key helper can't do as it steps after each
    // change. Return went down first, yet Pad's release comes first, so press order plays no part.
    Input::BeginFrame();
    Input::SetKey(KeyCode::Return, false);
    Input::SetKey(KeyCode::Space, false);
    world.Step();
    EXPECT_EQ(log, (Strings{"Menu down", "Pad down", "Pad up", "Menu up"})) << "released in key order";
}

}  // namespace
}  // namespace engine::testing
