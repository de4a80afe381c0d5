/*
 * Checks which enter and exit messages reach objects as colliders start and stop overlapping a
 * trigger volume. A recording component keeps the messages in the order they come; the tests move,
 * remove or reparent things, step the world and compare whole lists, so a repeated or missing
 * message fails as much as a wrong one. Events are expected only after a step has followed the
 * change.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace engine::testing {
namespace {

// Records the trigger messages its object receives.
class TriggerLog : public Component {
public:
    // The name is copied into the entry at once, so the log can still be read after the other
    // object is gone.
    void OnTriggerEnter(Component* other) override { events.push_back("enter " + other->gameObject()->name); }
    void OnTriggerExit(Component* other) override { events.push_back("exit " + other->gameObject()->name); }
    std::vector<std::string> events;
};

// A trigger cube reaching from -1 to 1 and a kinematic player parked outside it at x = 5. Both
// carry a log because both sides of a meeting are told.
struct TriggerScene : PhysicsScene {
    TriggerScene() {
        BoxCollider* v = Box("Finish", {0, 0, 0}, {2, 2, 2});
        v->SetIsTrigger(true);
        volumeLog = v->gameObject()->AddComponent<TriggerLog>();
        GameObject* p = world.Create("Player");
        p->transform()->SetPosition({5, 0, 0});
        p->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
        p->AddComponent<Rigidbody>()->SetIsKinematic(true);
        playerLog = p->AddComponent<TriggerLog>();
        player = p;
    }
    // One move with one step, so each call gives the world a single chance to report. Calling it
    // again with the same x tests that staying put adds nothing.
    void MoveTo(float x) {
        player->transform()->SetPosition({x, 0, 0});
        world.Step();
    }
    GameObject* player;
    TriggerLog* volumeLog;
    TriggerLog* playerLog;
};

using Events = std::vector<std::string>;

TEST(Trigger, EnterOncePerEntryAndExitOnLeavingToBothObjects) {
    TriggerScene s;
    s.world.Step();
    EXPECT_TRUE(s.volumeLog->events.empty());
    s.MoveTo(1.5f);  // capsule edge at 1.2: outside
    EXPECT_TRUE(s.volumeLog->events.empty());
    // At 0.9 the capsule reaches in to 0.6, past the volume's face at 1. The two moves after it
    // stay inside and must add no further message.
    s.MoveTo(0.9f);
    s.MoveTo(0.5f);
    s.MoveTo(0.0f);
    EXPECT_EQ(s.volumeLog->events, Events{"enter Player"});
    EXPECT_EQ(s.playerLog->events, Events{"enter Finish"});
    s.MoveTo(4);
    // Already outside since x = 4, so this move must not bring a second exit.
    s.MoveTo(5);
    EXPECT_EQ(s.volumeLog->events, (Events{"enter Player", "exit Player"}));
    EXPECT_EQ(s.playerLog->events, (Events{"enter Finish", "exit Finish"}));
    s.MoveTo(0);
    EXPECT_EQ(s.volumeLog->events, (Events{"enter Player", "exit Player", "enter Player"}));
}

TEST(Trigger, ExitWhenAColliderInsideGoesAway) {
    enum class How { DisableCollider, Deactivate, Destroy, DisableVolume };
    for (How how : {How::DisableCollider, How::Deactivate, How::Destroy, How::DisableVolume}) {
        TriggerScene s;
        s.MoveTo(0);
        ASSERT_EQ(s.volumeLog->events.size(), 1u);
        switch (how) {
            case How::DisableCollider: s.player->GetComponent<CapsuleCollider>()->SetEnabled(false); break;
            case How::Deactivate: s.player->SetActive(false); break;
            case How::Destroy: s.world->Destroy(s.player); break;
            case How::DisableVolume: s.volumeLog->GetComponent<BoxCollider>()->SetEnabled(false); break;
        }
        // More steps than the exit needs, so a repeated exit would show up in the list.
        s.world.Step(3);
        EXPECT_EQ(s.volumeLog->events, (Events{"enter Player", "exit Player"})) << int(how);
        // In these two cases the player stays alive and active. After Destroy its log must not be
        // read, as it went with the player.
        if (how == How::DisableCollider || how == How::DisableVolume) {
            EXPECT_EQ(s.playerLog->events, (Events{"enter Finish", "exit Finish"})) << int(how);
        }
    }
}

TEST(Trigger, StaticVolumesDoNotMeetEachOtherButMeetSolids) {
    PhysicsScene s;
    auto* a = s.Box("A", {0, 0, 0}, {2, 2, 2});
    a->SetIsTrigger(true);
    auto* logA = a->gameObject()->AddComponent<TriggerLog>();
    // B spans x = 0 to 2 and so overlaps half of A. Neither has a body, and both are triggers.
    s.Box("B", {1, 0, 0}, {2, 2, 2})->SetIsTrigger(true);
    // The slab reaches up to y = -0.75 and so cuts into the bottom of A, which ends at -1.
    s.Box("Floor", {0, -1, 0}, {10, 0.5f, 10});
    s.world.Step(2);
    EXPECT_EQ(logA->events, Events{"enter Floor"});
}

TEST(Trigger, HandlerMayDestroyTheOtherObject) {
    // A pickup destroys itself when touched: nothing else must be told about it later.
    struct Pickup : Component {
        void OnTriggerEnter(Component*) override { Destroy(gameObject()); }
    };
    TriggerScene s;
    // The volume now destroys itself while its enter message is being handled, and volumeLog goes
    // with it, so only the player's log is read below.
    s.volumeLog->gameObject()->AddComponent<Pickup>();
    s.MoveTo(0);
    s.MoveTo(0);
    s.MoveTo(5);
    EXPECT_EQ(s.playerLog->events, (Events{"enter Finish", "exit Finish"}));
    // Only the player's capsule is left.
    EXPECT_EQ(s.physics->ColliderCount(), 1u);
}

// A character's animated bones are query-only: bullets (queries) find them, but no
// volume hears of them and they do not meet each other; the character's own collider
// is what enters volumes. Switching query-only off brings the events back.
TEST(Trigger, QueryOnlyCollidersMeetNothingButQueriesFindThem) {
    const int boneLayer = 8;
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger bones" : "solid bones");
        TriggerScene s;
        // Bones are children of the player, so MoveTo carries them along. Each has a kinematic
        // body of its own, so their silence does not come from sharing the player's body.
        auto bone = [&](const std::string& name) {
            GameObject* go = s.world.Create(name, s.player);
            go->SetLayer(boneLayer);
            auto* box = go->AddComponent<BoxCollider>();
            box->SetSize({0.4f, 0.4f, 0.4f});
            box->SetIsTrigger(trigger);
            box->SetQueryOnly(true);
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            return box;
        };
        BoxCollider* hips = bone("Hips");
        // No position is set, so this bone lies exactly over the hips and the two would meet if
        // they could.
        bone("Spine");
        auto* hipsLog = hips->gameObject()->AddComponent<TriggerLog>();
        s.MoveTo(0);
        s.MoveTo(0);
        EXPECT_EQ(s.volumeLog->events, Events{"enter Player"});
        EXPECT_TRUE(hipsLog->events.empty()) << "no volume, no other bone, not its own character";

        // The mask holds only the bone layer, so neither the capsule nor the volume can be the
        // hit. Collide is needed for the run in which the bones are triggers.
        auto hit = s.physics->Raycast({-5, 0, 0}, {1, 0, 0}, 10, LayerMask(1 << boneLayer),
                                      QueryTriggerInteraction::Collide);
        ASSERT_TRUE(hit.has_value());
        // Near face of a 0.4 box at the origin, seen from x = -5: 5 - 0.2 = 4.8.
        EXPECT_NEAR(hit->distance, 4.8f, 1e-4f);

        hips->SetQueryOnly(false);
        s.MoveTo(0);
        // The player did not move, so the switch alone brings the event; the spine is still
        // query-only and stays out.
        EXPECT_EQ(s.volumeLog->events, (Events{"enter Player", "enter Hips"}));
        hips->SetQueryOnly(true);
        s.MoveTo(0);
        EXPECT_EQ(s.volumeLog->events, (Events{"enter Player", "enter Hips", "exit Hips"}));
    }
}

// Colliders that move with the same body never meet: that holds when a collider is
// moved under the body, or when a body between them goes, with no other change.
TEST(Trigger, AColliderThatComesToMoveWithTheVolumesBodyStopsMeetingIt) {
    enum class How { Reparent, RemoveTheBodyBetween };
    for (How how : {How::Reparent, How::RemoveTheBodyBetween}) {
        SCOPED_TRACE(int(how));
        PhysicsScene s;
        GameObject* cart = s.world.Create("Cart");
        cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* sensor = s.world.Create("Sensor", cart);
        auto* volume = sensor->AddComponent<BoxCollider>();
        volume->SetSize({2, 2, 2});
        volume->SetIsTrigger(true);
        auto* log = sensor->AddComponent<TriggerLog>();
        // For Reparent the crate starts loose; otherwise it hangs under a shelf whose own body
        // separates it from the cart's.
        GameObject* shelf = s.world.Create("Shelf", how == How::Reparent ? nullptr : cart);
        if (how == How::RemoveTheBodyBetween) shelf->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* crate = s.world.Create("Crate", how == How::Reparent ? nullptr : shelf);
        crate->AddComponent<BoxCollider>();
        s.world.Step(2);
        ASSERT_EQ(log->events, Events{"enter Crate"});
        // The other branch destroys only the shelf's body component, not the shelf, so the cart's
        // body becomes the nearest one above the crate.
        if (how == How::Reparent) crate->transform()->SetParent(cart->transform());
        else s.world->Destroy(shelf->GetComponent<Rigidbody>());
        s.world.Step(2);
        // Nothing has left the origin and the boxes still overlap, so the exit can only come from
        // the change of body.
        EXPECT_EQ(log->events, (Events{"enter Crate", "exit Crate"}));
    }
}

}  // namespace
}  // namespace engine::testing
