/*
 * Builds small worlds, steps them frame by frame and checks when component callbacks run, how
 * activation and destruction affect them, and what lookups return. Recorder writes its callbacks
 * into a vector owned by the test, which then compares the entries with an expected sequence.
 * Where a journal is used, it is declared before the world, so it outlives the components that
 * hold a raw pointer to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"

using namespace engine;

namespace {

// Appends "<tag>.<callback>" for every lifecycle call to a shared journal.
class Recorder : public Component {
public:
    // With the defaults the journal is null and Note does nothing, which lets the lookup test add
    // recorders without keeping a record.
    explicit Recorder(std::vector<std::string>* j = nullptr, std::string t = "") : journal(j), tag(std::move(t)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // The entry is written before the hook runs, so whatever the hook triggers, such as another
    // component's Awake, lands after this Update in the journal.
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + "." + what);
    }
    std::vector<std::string>* journal;
    std::string tag;
    std::function<void(Recorder&)> onUpdate;
};

// Keeps entries that end in the suffix, in journal order. The size check comes first because the
// unsigned subtraction would wrap around for an entry shorter than the suffix.
std::vector<std::string> Only(const std::vector<std::string>& all, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& s : all)
        if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(s);
    return out;
}

TEST(Lifecycle, BatchAwakesEveryComponentBeforeAnyStartAndStartsBeforeFirstUpdate) {
    std::vector<std::string> j;
    engine::testing::World w;
    // Components added from here on stay silent until EndBatch, which lets three of them on two
    // objects be set up before the first callback.
    w->BeginBatch();
    auto* a = w.Create("A");
    a->AddComponent<Recorder>(&j, "a");
    auto* b = w.Create("B");
    b->AddComponent<Recorder>(&j, "b");
    b->AddComponent<Recorder>(&j, "b2");
    EXPECT_TRUE(j.empty()) << "nothing wakes while the batch is open";
    w->EndBatch();
    w.Step();
    // Awake and OnEnable come as a pair per component, while Start, Update and LateUpdate each run
    // as a full pass over the three components before the next pass begins.
    std::vector<std::string> expected = {"a.Awake",  "a.OnEnable", "b.Awake",  "b.OnEnable", "b2.Awake",
                                         "b2.OnEnable", "a.Start", "b.Start", "b2.Start", "a.Update",
                                         "b.Update", "b2.Update", "a.LateUpdate", "b.LateUpdate",
                                         "b2.LateUpdate"};
    EXPECT_EQ(j, expected);
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    std::vector<std::string> j;
    engine::testing::World w;
    auto* go = w.Create("host");
    auto* host = go->AddComponent<Recorder>(&j, "host");
    bool added = false;
    // The hook runs on each Update of the host, so the flag keeps the second frame from adding
    // another component and upsetting the expected lists.
    host->onUpdate = [&](Recorder& r) {
        if (added) return;
        added = true;
        r.gameObject()->AddComponent<Recorder>(&j, "late");
    };
    w.Step();
    EXPECT_EQ(Only(j, "Start"), std::vector<std::string>{"host.Start"});
    EXPECT_NE(std::find(j.begin(), j.end(), "late.Awake"), j.end()) << "Awake runs at once on an active object";
    EXPECT_EQ(std::find(j.begin(), j.end(), "late.Update"), j.end());
    j.clear();
    w.Step();
    EXPECT_EQ(Only(j, "Start"), std::vector<std::string>{"late.Start"});
    // The leading dot matters: plain "Update" would also match the "LateUpdate" entries.
    EXPECT_EQ(Only(j, ".Update"), (std::vector<std::string>{"host.Update", "late.Update"}));
}

TEST(Lifecycle, InactiveObjectsWaitForActivationAndGetNoUpdates) {
    std::vector<std::string> j;
    engine::testing::World w;
    auto* parent = w.Create("parent");
    auto* child = w.Create("child", parent);
    // Only the parent is switched off. The child keeps its own flag, so activeSelf stays true
    // while activeInHierarchy turns false, and the hierarchy state is what holds back Awake.
    parent->SetActive(false);
    child->AddComponent<Recorder>(&j, "c");
    EXPECT_TRUE(j.empty()) << "Awake waits until the object is active in the hierarchy";
    w.Step(3);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    // Activation itself brings Awake and OnEnable before SetActive returns; no Start is journaled
    // until a frame is stepped.
    EXPECT_EQ(j, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    w.Step();
    parent->SetActive(false);
    EXPECT_EQ(j.back(), "c.OnDisable");
    j.clear();
    w.Step(2);
    EXPECT_TRUE(j.empty());
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesAndStartsOnceEnabled) {
    std::vector<std::string> j;
    engine::testing::World w;
    auto* go = w.Create();
    auto* r = go->AddComponent<Recorder>(&j, "r");
    r->SetEnabled(false);
    w.Step(2);
    // The component starts out enabled, so Awake and OnEnable have already run when it is switched
    // off. Start is missing because no frame passed before that, and the two frames stepped while
    // disabled add nothing.
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    j.clear();
    r->SetEnabled(true);
    w.Step();
    // Enabling again repeats OnEnable but not Awake, and the Start that was held back comes just
    // before the first Update.
    EXPECT_EQ(j, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesReferences) {
    std::vector<std::string> j;
    engine::testing::World w;
    auto* parent = w.Create("parent");
    auto* child = w.Create("child", parent);
    auto* rc = child->AddComponent<Recorder>(&j, "child");
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(rc);
    Ref<GameObject> never;
    auto* killer = w.Create("killer")->AddComponent<Recorder>(&j, "killer");
    // Destroy is called in the middle of a frame, and the checks inside the hook show that the
    // reference still resolves, with the object merely marked as being destroyed.
    killer->onUpdate = [&](Recorder&) {
        if (parentRef) w->Destroy(parentRef.Get());
        // Still usable for the rest of the frame.
        EXPECT_TRUE(parentRef);
        EXPECT_TRUE(parentRef->IsDestroying());
    };
    w.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // A reference whose target was destroyed is gone, whereas one that was never set is none. Both
    // convert to false, so these calls are what tells them apart.
    EXPECT_TRUE(parentRef.IsGone());
    EXPECT_TRUE(never.IsNone());
    EXPECT_FALSE(never.IsGone());
    EXPECT_EQ(w->Find("child"), nullptr);
    // Only the parent was passed to Destroy; the child goes with it. The parent has no recorder,
    // hence a single entry.
    EXPECT_EQ(Only(j, "OnDestroy"), std::vector<std::string>{"child.OnDestroy"});
    EXPECT_EQ(w->ObjectCount(), 1u);
}

TEST(Lifecycle, DelayedDestroyWaitsGameTime) {
    engine::testing::World w(0.1f);
    auto* go = w.Create("temp");
    Ref<GameObject> ref(go);
    // With frames of 0.1 s, four steps reach 0.4 s and the object is still there; the fifth
    // reaches 0.5 s and removes it.
    w->Destroy(go, 0.5f);
    w.Step(4);
    EXPECT_TRUE(ref);
    w.Step(1);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
    std::vector<std::string> j;
    engine::testing::World w;
    auto* go = w.Create("host");
    auto* r = go->AddComponent<Recorder>(&j, "r");
    w.Step();
    w->Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "lookups skip a component being destroyed";
    w.Step();
    // The one component left is the Transform, which an object cannot lose: the request to destroy
    // it below is refused with a log message.
    EXPECT_EQ(go->Components().size(), 1u);
    EXPECT_EQ(j.back(), "r.OnDestroy");
    w->Destroy(go->transform());
    EXPECT_TRUE(w.log().Contains("Transform cannot be removed"));
}

TEST(Lifecycle, LookupsFollowSceneOrderAndSkipInactive) {
    engine::testing::World w;
    auto* a = w.Create("a");
    auto* b = w.Create("b");
    auto* b1 = w.Create("b1", b);
    b1->tag = "Player";
    auto* ra = a->AddComponent<Recorder>();
    auto* rb1 = b1->AddComponent<Recorder>();
    // Scene order here is a, b, b1, so the recorder on a comes first. Once a is inactive the
    // search moves on to b1, unless inactive objects are asked for.
    EXPECT_EQ(w->FindObjectOfType<Recorder>(), ra);
    a->SetActive(false);
    EXPECT_EQ(w->FindObjectOfType<Recorder>(), rb1);
    EXPECT_EQ(w->FindObjectOfType<Recorder>(true), ra);
    EXPECT_EQ(w->FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(w->FindWithTag("Player"), b1);
    EXPECT_EQ(w->Find("b/b1"), b1);
    EXPECT_EQ(w->Find("a"), nullptr);
    b1->SetActive(false);
    // b itself is still active; its child's recorder is left out because b1 was switched off just
    // above.
    EXPECT_EQ(b->GetComponentsInChildren<Recorder>(false).size(), 0u);
    EXPECT_EQ(b->GetComponentsInChildren<Recorder>(true).size(), 1u);
}

}  // namespace
