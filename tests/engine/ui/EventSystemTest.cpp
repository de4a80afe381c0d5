/*
 * Checks how pointer events find their target and what they turn into. The tests place widgets on
 * a canvas whose middle is at (540, 960), then tap or queue presses, moves and releases, which the
 * event system handles in the next world step. Results are read from click counters on buttons and
 * from logs that handlers write in order. Together they pin down who is on top, what blocks a tap,
 * and that a click needs its press and release on the same target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"

namespace engine::testing {
namespace {

using EventSystemTest = UiTest;

// Counts clicks on a button widget.
struct Clicks {
    int count = 0;
    // Adds a Button to the object, so it must not have one already. The listener keeps a pointer
    // to this counter, which therefore has to stay in place while the button can still be clicked.
    void Watch(GameObject* go) {
        go->AddComponent<Button>()->onClick.AddListener([this] { ++count; });
    }
};

// A game component receiving pointer events through the handler interfaces.
class PadProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Must be set before the first event, as the handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData& e) override {
        // Logs x, while the trigger listeners in the pad test log y, so the two kinds of entry
        // show different numbers for the same event.
        log->push_back("down " + std::to_string(int(e.position.x)));
    }
    void OnPointerUp(const PointerEventData& e) override { log->push_back("up " + std::to_string(int(e.position.x))); }
};

// Under covers x from 440 to 640 and Over, shifted by 50, from 490 to 690. So 540 lies in both and
// 460 in Under alone. Among siblings the later one is on top.
TEST_F(EventSystemTest, ClickOnOverlappingPairGoesToTheTopOne) {
    GameObject* canvas = MakeCanvas();
    Clicks under, over;
    GameObject* a = MakeWidget(canvas, "Under", {200, 200});
    GameObject* b = MakeWidget(canvas, "Over", {200, 200}, {50, 0});
    under.Watch(a);
    over.Watch(b);
    Tap({540, 960});  // inside both
    EXPECT_EQ(over.count, 1);
    EXPECT_EQ(under.count, 0);
    Tap({460, 960});  // only the lower one is there
    EXPECT_EQ(under.count, 1);

    // Moving the lower one last among its siblings puts it on top.
    a->transform()->SetAsLastSibling();
    Tap({540, 960});
    EXPECT_EQ(under.count, 2);
    EXPECT_EQ(over.count, 1);
}

TEST_F(EventSystemTest, CanvasSortingOrderBeatsHierarchyOrder) {
    // Made first, so that hierarchy order alone would favour the other canvas; order 10 against 0
    // must decide. RaycastAll lists the front hit first.
    GameObject* top = MakeCanvas("Top", 10);
    GameObject* bottom = MakeCanvas("Bottom", 0);
    Clicks t, b;
    t.Watch(MakeWidget(top, "T", {100, 100}));
    b.Watch(MakeWidget(bottom, "B", {100, 100}));
    Tap({540, 960});
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(b.count, 0);
    auto hits = events->RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "T");
    EXPECT_EQ(hits[1].gameObject->name, "B");
}

// Each case leaves one reason for the top button not to take the tap; the one under
// it must not get it either when the top one still blocks, and must when it does not.
TEST_F(EventSystemTest, BlockedOrInactiveButtonsTakeNoClicks) {
    struct Case {
        const char* name;
        void (*apply)(GameObject* top);
        int topClicks;
        int underClicks;
    } cases[] = {
        {"plain", [](GameObject*) {}, 1, 0},
        {"group blocks no raycasts", [](GameObject* g) { g->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 0, 1},
        {"inactive object", [](GameObject* g) { g->SetActive(false); }, 0, 1},
        {"graphic disabled", [](GameObject* g) { g->GetComponent<Image>()->SetEnabled(false); }, 0, 1},
        {"not a raycast target", [](GameObject* g) { g->GetComponent<Image>()->raycastTarget = false; }, 0, 1},
        // Still hit, so it swallows the tap, but does not click.
        {"not interactable", [](GameObject* g) { g->GetComponent<Button>()->SetInteractable(false); }, 0, 0},
        {"group not interactable", [](GameObject* g) { g->AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
        {"button disabled", [](GameObject* g) { g->GetComponent<Button>()->SetEnabled(false); }, 0, 0},
    };
    // Both buttons have the same size and place, so the two counts tell what happened: 1 and 0 is
    // a normal click, 0 and 1 means the tap passed through, and 0 and 0 means the top one took it
    // without clicking.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas(c.name);
        Clicks under, top;
        under.Watch(MakeWidget(canvas, "Under", {100, 100}));
        GameObject* t = MakeWidget(canvas, "Top", {100, 100});
        top.Watch(t);
        c.apply(t);
        Tap({540, 960});
        EXPECT_EQ(top.count, c.topClicks);
        EXPECT_EQ(under.count, c.underClicks);
        // Removed at once, so that this case's buttons cannot take the next case's tap and no
        // listener is left pointing at the counters, which end with this round.
        world->DestroyImmediate(canvas);
    }
}

// The group sits on a parent of the canvas, so the search for groups must not stop at the canvas
// itself. Turning the flag back on shows that it is read anew for each tap.
TEST_F(EventSystemTest, GroupAboveTheCanvasBlocksItsPage) {
    GameObject* holder = world.Create("Holder");
    GameObject* canvas = MakeCanvas();
    canvas->transform()->SetParent(holder->transform());
    Clicks c;
    c.Watch(MakeWidget(canvas, "B", {100, 100}));
    auto* g = holder->AddComponent<CanvasGroup>();
    g->blocksRaycasts = false;
    Tap({540, 960});
    EXPECT_EQ(c.count, 0);
    g->blocksRaycasts = true;
    Tap({540, 960});
    EXPECT_EQ(c.count, 1);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameTarget) {
    GameObject* canvas = MakeCanvas();
    Clicks a, b;
    a.Watch(MakeWidget(canvas, "A", {100, 100}, {-200, 0}));
    b.Watch(MakeWidget(canvas, "B", {100, 100}, {200, 0}));
    // A is centred at x 340 and B at 740. The press lands on A and the release on B, so neither
    // button may click. All three events are handled in one step.
    events->QueuePointer(0, {340, 960}, PointerAction::Down);
    events->QueuePointer(0, {740, 960}, PointerAction::Move);
    events->QueuePointer(0, {740, 960}, PointerAction::Up);
    world.Step();
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(b.count, 0);
    // Pressed over a child image of the button: the click bubbles up to the button.
    MakeWidget(canvas->transform()->Find("A")->gameObject(), "Label", {20, 20});
    Tap({340, 960});
    EXPECT_EQ(a.count, 1);
}

// The pad spans the bottom 600 units, with y counted from the bottom edge. The trigger and the
// probe are on the same object and both must hear each event, the trigger first here.
TEST_F(EventSystemTest, PadDownAndUpReachListenersInOrder) {
    GameObject* canvas = MakeCanvas();
    GameObject* pad = MakeWidget(canvas, "Pad", {1080, 600}, {0, 300}, {0.5f, 0}, {0.5f, 0});
    std::vector<std::string> log;
    auto* trigger = pad->AddComponent<EventTrigger>();
    trigger->onPointerDown.AddListener([&](const PointerEventData& e) { log.push_back("trigger down " + std::to_string(int(e.position.y))); });
    trigger->onPointerUp.AddListener([&](const PointerEventData& e) { log.push_back("trigger up " + std::to_string(int(e.position.y))); });
    trigger->onPointerClick.AddListener([&](const PointerEventData&) { log.push_back("trigger click"); });
    pad->AddComponent<PadProbe>()->log = &log;

    events->QueuePointer(3, {100, 200}, PointerAction::Down);
    world.Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(3));
    // The release lands off the pad: it still reaches the pad, with no click.
    events->QueuePointer(3, {100, 1500}, PointerAction::Up);
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"trigger down 200", "down 100", "trigger up 1500", "up 100"}));
    log.clear();
    Tap({500, 50});
    // With both ends on the pad, the click comes after the two up entries.
    EXPECT_EQ(log, (std::vector<std::string>{"trigger down 50", "down 500", "trigger up 50", "up 500", "trigger click"}));
    // Above the pad nothing is hit.
    log.clear();
    Tap({500, 700});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, PressedObjectDestroyedBeforeTheReleaseGetsNothing) {
    GameObject* canvas = MakeCanvas();
    GameObject* pad = MakeWidget(canvas, "Pad", {400, 400});
    std::vector<std::string> log;
    pad->AddComponent<PadProbe>()->log = &log;
    Clicks parent;
    // The canvas gets a button as well, so a click passed up to the parent of the destroyed pad
    // would be counted.
    parent.Watch(canvas);
    events->QueuePointer(0, {540, 960}, PointerAction::Down);
    world.Step();
    world->Destroy(pad);
    // This step finishes the destruction before the release is queued, so the event system must
    // cope with a pressed object that no longer exists.
    world.Step();
    events->QueuePointer(0, {540, 960}, PointerAction::Up);
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"down 540"}));
    EXPECT_EQ(parent.count, 0);
}

// The target is looked up anew for each event, even within one step. The first release clicks the
// page's button and hides the page, so the second press and release find the button behind it,
// which counts one click.
TEST_F(EventSystemTest, HandlerThatHidesItsPageStopsLaterEventsOfTheFrame) {
    GameObject* canvas = MakeCanvas();
    GameObject* page = MakeWidget(canvas, "Page", {400, 400});
    auto* close = page->AddComponent<Button>();
    close->onClick.AddListener([&] { page->SetActive(false); });
    Clicks under;
    under.Watch(MakeWidget(canvas, "Behind", {400, 400}));
    // The page was made first and would lie below; it has to be on top to take the first tap.
    page->transform()->SetAsLastSibling();
    events->QueuePointer(0, {540, 960}, PointerAction::Down);
    events->QueuePointer(0, {540, 960}, PointerAction::Up);
    events->QueuePointer(0, {540, 960}, PointerAction::Down);
    events->QueuePointer(0, {540, 960}, PointerAction::Up);
    world.Step();
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(under.count, 1);
}

}  // namespace
}  // namespace engine::testing
