/*
 * Checks what Instantiate carries over to a copy of an object tree. A component with several kinds
 * of reference is placed on a parent and child, the tree is cloned, and each reference is followed
 * to see whether it leads into the copy or back to the original. A shared wake counter shows when
 * the copied components wake.
 */
#include <gtest/gtest.h>

#include "World.h"
#include "engine/core/Reflect.h"

using namespace engine;

namespace {

// Reflect lists the fields whose values the tests expect to find in a copy, including references
// held singly, in a vector and inside an event.
class Linker : public Component {
public:
    Ref<GameObject> other;
    Ref<Linker> peer;
    std::vector<Ref<GameObject>> many;
    int value = 0;
    // Wakes counted for every Linker, copies included (a copy starts its runtime
    // members afresh, so the count cannot travel in a member).
    static inline int awakes = 0;
    Event<> onPoke;
    void Awake() override { ++awakes; }
    void Reflect(Reflector& r) override {
        r.Field("other", other);
        r.Field("peer", peer);
        r.Field("many", many);
        r.Field("value", value);
        r.Field("onPoke", onPoke);
    }
};

TEST(Instantiate, CopiesTheTreeAndPointsInnerReferencesAtTheCopies) {
    engine::testing::World w;
    auto* outside = w.Create("outside");
    auto* root = w.Create("Template");
    root->tag = "Enemy";
    root->SetLayer(9);
    root->transform()->SetLocalPosition({1, 2, 3});
    auto* child = w.Create("Hand", root);
    auto* rl = root->AddComponent<Linker>();
    auto* cl = child->AddComponent<Linker>();
    int& awakes = Linker::awakes;
    // Reset after the originals are set up, so only wakes caused by the copy are counted. The
    // counter is static and would otherwise carry over between tests as well.
    awakes = 0;
    rl->other = Ref<GameObject>(child);
    rl->peer = Ref<Linker>(cl);
    // One reference inside the tree and one outside it, so both rules are checked within the same
    // vector.
    rl->many = {Ref<GameObject>(child), Ref<GameObject>(outside)};
    rl->value = 42;
    cl->other = Ref<GameObject>(outside);
    rl->onPoke.persistentCalls.push_back({Ref<GameObject>(child), "", "Nothing", {}});
    int runtimeCalls = 0;
    rl->onPoke.AddListener([&] { ++runtimeCalls; });

    GameObject* copy = w->Instantiate(root, Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Template(Clone)");
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));
    // Only the root's name gains the "(Clone)" suffix; the child is still found as "Hand".
    Transform* hand = copy->transform()->Find("Hand");
    ASSERT_NE(hand, nullptr);
    auto* crl = copy->GetComponent<Linker>();
    auto* ccl = hand->gameObject()->GetComponent<Linker>();
    ASSERT_TRUE(crl && ccl);
    EXPECT_EQ(crl->value, 42);
    EXPECT_EQ(crl->other.Get(), hand->gameObject());
    // A reference to a component is redirected to the matching component on the copied child, just
    // as object references are.
    EXPECT_EQ(crl->peer.Get(), ccl);
    EXPECT_EQ(crl->many[0].Get(), hand->gameObject());
    EXPECT_EQ(crl->many[1].Get(), outside) << "references leaving the tree stay as they were";
    EXPECT_EQ(ccl->other.Get(), outside);
    // Persistent calls are copied as data and their targets redirected too, unlike the listener
    // added by code.
    EXPECT_EQ(crl->onPoke.persistentCalls[0].target.Get(), hand->gameObject());
    EXPECT_EQ(crl->onPoke.ListenerCount(), 0) << "listeners added by code stay with the original";
    // Two, for one Linker on the root and one on the child.
    EXPECT_EQ(awakes, 2) << "each copied component wakes once";
}

TEST(Instantiate, InactiveTemplateGivesAnInactiveCopyThatWakesOnActivation) {
    engine::testing::World w;
    auto* tmpl = w.Create("Marker");
    // Deactivated before the component is added, so the template's own Linker does not wake
    // either.
    tmpl->SetActive(false);
    tmpl->AddComponent<Linker>();
    int& awakes = Linker::awakes;
    awakes = 0;
    auto* parent = w.Create("Canvas");
    GameObject* copy = w->Instantiate(tmpl, parent->transform());
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_FALSE(copy->activeSelf());
    // Neither the template nor the copy has woken, although the copy's parent is active; the
    // copy's own inactive flag holds it back.
    EXPECT_EQ(awakes, 0);
    copy->SetActive(true);
    EXPECT_EQ(awakes, 1);
}

}  // namespace
