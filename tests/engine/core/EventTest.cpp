/*
 * Checks who an Event calls, in what order and with which argument. Listeners come from code, as
 * lambdas or member functions, or from persistent calls that name a target object and a method to
 * be found through reflection. The tests change the listener list between and during invocations,
 * and destroy a listener's object, to pin down which calls still happen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

using namespace engine;

namespace {

// Both methods share a signature, so removing one has to compare the method as well as the object.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnPing(int v) { log->push_back(name + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

TEST(Events, ListenersRunInInsertionOrder) {
    Event<int> ev;
    std::vector<std::string> log;
    ev.AddListener([&](int v) { log.push_back(std::string("a").append(std::to_string(v))); });
    ev.AddListener([&](int v) { log.push_back(std::string("b").append(std::to_string(v))); });
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
}

TEST(Events, RemovedDuringInvokeIsSkippedAndAddedDuringInvokeWaitsForTheNext) {
    Event<> ev;
    std::vector<std::string> log;
    // Declared ahead of the lambda that captures it by reference, because the id is only known
    // once the second listener has been added.
    int second = 0;
    ev.AddListener([&] {
        log.push_back("first");
        ev.RemoveListener(second);
        ev.AddListener([&] { log.push_back("added"); });
    });
    second = ev.AddListener([&] { log.push_back("second"); });
    ev.Invoke();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    log.clear();
    ev.Invoke();
    // The first listener adds another copy on each run, yet "added" appears once: the copy from
    // this second Invoke waits in turn. Removing the already removed id again does nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(Events, MemberFunctionListenersAreRemovedByIdentity) {
    Event<int> ev;
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    ev.AddListener(&x, &Listener::OnPing);
    ev.AddListener(&x, &Listener::OnOther);
    ev.AddListener(&y, &Listener::OnPing);
    ev.RemoveListener(&x, &Listener::OnPing);
    ev.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"xother7", "y7"}));
    // Re-adding after removal works (buttons swap their click sound this way).
    ev.AddListener(&x, &Listener::OnPing);
    log.clear();
    ev.Invoke(1);
    // A listener added again goes to the end and does not regain its old place.
    EXPECT_EQ(log, (std::vector<std::string>{"xother1", "y1", "x1"}));
    EXPECT_EQ(ev.ListenerCount(), 3);
}

class Pinger : public Component {
public:
    int hits = 0;
    std::string lastText;
    void Hit() { ++hits; }
    void Say(std::string s) { lastText = s; }
    void Reflect(Reflector& r) override {
        // Persistent calls look methods up by these registered names.
        r.Method("Hit", &Pinger::Hit);
        r.Method("Say", &Pinger::Say);
    }
};

TEST(Events, ListenersOfDestroyedObjectsAreSkipped) {
    engine::testing::World w;
    auto* go = w.Create();
    auto* p = go->AddComponent<Pinger>();
    Event<> ev;
    ev.AddListener(p, &Pinger::Hit);
    int guarded = 0;
    // Passing the component as owner ties the lambda to its lifetime, though the lambda itself
    // never touches it.
    ev.AddListener(p, [&] { ++guarded; });
    ev.Invoke();
    w->Destroy(go);
    // Destroy only queues the object; the step carries it out, so the next Invoke meets a dead
    // owner and the count stays at 1.
    w.Step();
    ev.Invoke();
    EXPECT_EQ(guarded, 1);
}

TEST(Events, PersistentCallsReachMethodsByNameWithConstantOrEventArgument) {
    engine::testing::World w;
    auto* go = w.Create("target");
    auto* p = go->AddComponent<Pinger>();
    Event<std::string> ev;
    // Hit takes no parameter, so the event's string is dropped for this call.
    ev.persistentCalls.push_back({Ref<GameObject>(go), "", "Hit", {}});
    ev.persistentCalls.push_back({Ref<GameObject>(go), "", "Say", {}});
    ev.Invoke("from event");
    EXPECT_EQ(p->hits, 1);
    EXPECT_EQ(p->lastText, "from event");
    // A stored argument takes precedence over the one passed to Invoke.
    ev.persistentCalls[1].argument = std::string("constant");
    ev.Invoke("ignored");
    EXPECT_EQ(p->lastText, "constant");

    ev.persistentCalls.push_back({Ref<GameObject>(go), "", "Missing", {}});
    ev.Invoke("x");
    EXPECT_TRUE(w.log().Contains("method 'Missing'"));
}

}  // namespace
