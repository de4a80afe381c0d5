/*
 * Owns the scene's objects and runs them frame by frame. Tick advances the clock, then goes
 * through input, fixed steps, Start, Update, routines, animation, LateUpdate, rendering and
 * clean-up in that order. Attaching a component or activating an object leads to Wake and
 * OnEnable, which a batch postpones until it ends. Destroy marks and queues, and SweepDestroyed
 * later runs the callbacks and frees the memory. Lookups by type use one list per component type,
 * sorted into scene order on demand and cached until the list or the hierarchy changes.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "RoutineScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {

// Set by the constructor, MakeCurrent and Tick, so with several engines it is the one that did one
// of these last.
Engine* currentEngine = nullptr;

// Points references inside a copied tree at the copies.
class RemapReflector final : public Reflector {
public:
    explicit RemapReflector(const std::unordered_map<const Object*, Object*>& m) : map(m) {}
    void Reference(const char*, RefAccess& access) override {
        // A reference to something outside the copied tree has no entry in the map and keeps its
        // target.
        if (Object* o = access.Get()) {
            auto it = map.find(o);
            if (it != map.end()) access.Set(it->second);
        }
    }
    void List(const char*, ListAccess& access) override {
        for (size_t i = 0; i < access.Size(); ++i) access.Element(*this, i);
    }
    void EventField(const char*, EventBase& ev) override {
        for (auto& call : ev.persistentCalls) {
            GameObject* t = call.target.Get();
            auto it = t ? map.find(t) : map.end();
            if (it != map.end()) call.target.Reset(static_cast<GameObject*>(it->second));
        }
    }

private:
    const std::unordered_map<const Object*, Object*>& map;
};

}  // namespace

namespace {
uint64_t NextRunId() {
    // Atomic, so engines made on different threads still get different ids; the first is 1.
    static std::atomic<uint64_t> last{0};
    return ++last;
}
}  // namespace

Engine::Engine() : runId(NextRunId()), scheduler(std::make_unique<RoutineScheduler>(time)) { currentEngine = this; }

Engine::~Engine() {
    Engine* prev = currentEngine;
    // Callbacks run during teardown may ask for Engine::Current, which has to be this engine even
    // if another one was current.
    currentEngine = this;
    scheduler->StopAll();
    // Tear down every object so components see OnDisable/OnDestroy while the engine is whole.
    std::vector<GameObject*> rs = roots;
    DestroyMany([&] {
        for (GameObject* r : rs)
            if (r->LivenessFlag()->alive) DestroyNow(r);
    });
    std::erase_if(objects, [](auto& o) { return o->IsDestroying(); });
    objects.clear();
    // Subsystems go last, because components still call them from OnDisable and OnDestroy; an
    // AudioSource, for one, stops its voices there.
    subsystems.clear();
    // Another engine that was current becomes so again; if it was this one, there is no current
    // engine afterwards.
    currentEngine = prev == this ? nullptr : prev;
}

Engine* Engine::Current() { return currentEngine; }
void Engine::MakeCurrent() { currentEngine = this; }

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    raw->engine = this;
    raw->sceneId = parent ? parent->gameObject()->sceneId : creationScene;
    objects.push_back(std::move(go));
    if (parent) {
        raw->transformPtr->parentTf = parent;
        parent->children.push_back(raw->transformPtr);
        // An object made below an inactive parent is inactive in the hierarchy from the start,
        // whatever its own flag says.
        raw->activeHier = parent->gameObject()->activeHier && raw->active;
    } else {
        roots.push_back(raw);
    }
    return raw;
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects.size());
    for (auto& o : objects)
        if (!o->IsDestroying()) out.push_back(o.get());
    return out;
}

// Copies a tree in two passes. The first creates the objects and components and notes which copy
// belongs to which original; the second redirects references between them. The redirecting has to
// wait, because a component may refer to an object further down the tree that has no copy yet.
GameObject* Engine::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // The batch holds back Awake and OnEnable until the whole tree exists and its references point
    // at the copies.
    BeginBatch();
    std::function<GameObject*(const GameObject*, Transform*, bool)> copy =
        [&](const GameObject* src, Transform* p, bool isRoot) -> GameObject* {
        // The root alone gets the suffix, so children can still be found by their usual names and
        // paths.
        GameObject* dst = CreateGameObject(isRoot ? src->name + "(Clone)" : src->name, p);
        dst->tag = src->tag;
        dst->layerIndex = src->layerIndex;
        dst->active = src->active;
        dst->activeHier = (p ? p->gameObject()->activeHier : true) && dst->active;
        // Objects, transforms and components each get an entry, since a reference may name any of
        // them.
        map[src] = dst;
        Transform* st = src->transformPtr;
        Transform* dt = dst->transformPtr;
        dt->localPos = st->localPos;
        dt->localRot = st->localRot;
        dt->localScl = st->localScl;
        map[st] = dt;
        for (auto& c : src->components) {
            // The new object already has its transform, whose values were copied by hand above.
            if (c.get() == st || c->IsDestroying()) continue;
            auto cl = c->Clone();
            if (!cl) {
                Log::Error("Instantiate: component '" + c->TypeName() + "' on '" + src->name +
                           "' cannot be copied");
                continue;
            }
            Component* raw = dst->AddComponent(std::move(cl));
            map[c.get()] = raw;
            pairs.emplace_back(c.get(), raw);
        }
        for (Transform* child : st->children) {
            if (!child->gameObject()->IsDestroying()) copy(child->gameObject(), dt, false);
        }
        return dst;
    };
    GameObject* result = copy(original, parent, true);
    RemapReflector remap(map);
    for (auto& [src, dst] : pairs) dst->Reflect(remap);
    // Inside a larger batch this wakes nothing yet; the outermost EndBatch does.
    EndBatch();
    return result;
}

GameObject* Engine::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    GameObject* go = Instantiate(original, parent);
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

void Engine::MarkPersistent(GameObject* go) {
    if (!go) return;
    // Only whole trees persist: a child carries its root (and so its siblings) along.
    GameObject* root = go;
    while (root->Parent()) root = root->Parent();
    // The tree is gathered from the root just found, so marking a child marks its siblings as
    // well.
    std::vector<GameObject*> tree;
    CollectHierarchy(root, tree);
    for (GameObject* g : tree) {
        g->persistent = true;
        g->sceneId = -1;
    }
}

void Engine::CollectHierarchy(GameObject* go, std::vector<GameObject*>& out) const {
    // Parents come before their children, and siblings keep their order.
    out.push_back(go);
    for (Transform* c : go->transformPtr->children)
        // Children destroyed during a DestroyMany stay listed until it ends.
        if (c->gameObject()->LivenessFlag()->alive) CollectHierarchy(c->gameObject(), out);
}

// Runs a group of destroys with list clean-up put off, so that the lists are filtered once for the
// group instead of once per object. Nested calls leave the clean-up to the outermost one.
template <class F>
void Engine::DestroyMany(F&& destroys) {
    bool outer = !deferListCleanup;
    deferListCleanup = true;
    destroys();
    if (!outer) return;
    deferListCleanup = false;
    CompactDeadLists();
}

void Engine::CompactDeadLists() {
    if (!listsHoldDead) return;
    listsHoldDead = false;
    auto dead = [](GameObject* g) { return !g->LivenessFlag()->alive; };
    // The test reads the liveness flag through each listed pointer, so this must run before the
    // dead objects are freed.
    std::erase_if(roots, dead);
    // A parent is noted once per dead child; sorting and removing repeats lets its child list be
    // filtered a single time.
    std::sort(parentsHoldingDead.begin(), parentsHoldingDead.end());
    parentsHoldingDead.erase(std::unique(parentsHoldingDead.begin(), parentsHoldingDead.end()), parentsHoldingDead.end());
    for (Transform* p : parentsHoldingDead)
        std::erase_if(p->children, [&](Transform* c) { return dead(c->gameObject()); });
    parentsHoldingDead.clear();
    std::erase_if(pendingStart, [](Component* c) { return c->destroying; });
    std::erase_if(pendingWake, [](Component* c) { return c->destroying; });
}

// Marks the target now and leaves the real work to SweepDestroyed. The destroying flag also keeps
// a second call from queueing the same target again.
void Engine::Destroy(Object* target, float delay) {
    if (!target || target->IsDestroying()) return;
    if (delay > 0) {
        // The delay counts in scaled game time. The target is held through a Ref, and the entry is
        // dropped if that has become empty by then.
        delayed.push_back({Ref<Object>(target), time.time + delay});
        return;
    }
    if (dynamic_cast<Transform*>(target)) {
        Log::Error("Destroy: a Transform cannot be removed from its object");
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        std::vector<GameObject*> tree;
        CollectHierarchy(go, tree);
        // The whole tree is flagged at once, so lookups and the update loops pass over it for the
        // rest of the frame.
        for (GameObject* g : tree) {
            g->destroying = true;
            for (auto& c : g->components) c->destroying = true;
        }
    } else {
        target->destroying = true;
    }
    destroyQueue.push_back(target);
}

void Engine::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyNow(go);
        // Called from an OnDestroy inside a larger destroy: the lists must not keep what is freed here.
        CompactDeadLists();
        // Queued destroys of anything in the tree would point at freed objects.
        std::erase_if(destroyQueue, [](Object* o) { return !o->LivenessFlag()->alive; });
        std::erase_if(objects, [](auto& o) { return o->IsDestroying() && !o->LivenessFlag()->alive; });
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        // Taken off the queue first, since the next call frees the component and would leave a
        // dangling pointer there.
        std::erase(destroyQueue, target);
        DestroyComponentNow(c);
    }
}

void Engine::DestroyImmediate(const std::vector<GameObject*>& targets) {
    DestroyMany([&] {
        for (GameObject* go : targets)
            if (go && go->LivenessFlag()->alive) DestroyNow(go);
    });
    CompactDeadLists();
    // One pass over the object list, not one per object.
    std::erase_if(destroyQueue, [](Object* o) { return !o->LivenessFlag()->alive; });
    // Erasing frees the objects, so it comes after the lists and the queue have been cleared of
    // them.
    std::erase_if(objects, [](auto& o) { return o->IsDestroying() && !o->LivenessFlag()->alive; });
}

void Engine::DisableNotify(Component* c) {
    if (!c->enableNotified) return;
    // The flag changes before the callback, so a nested call returns early. Together with
    // EnableNotify this keeps OnEnable and OnDisable strictly alternating.
    c->enableNotified = false;
    c->OnDisable();
}

void Engine::EnableNotify(Component* c) {
    if (c->enableNotified) return;
    c->enableNotified = true;
    c->OnEnable();
}

// Runs Awake once in the component's life. It is listed for updates and for Start before the
// callback, but the update loops pass it over until Start has been called.
void Engine::Wake(Component* c) {
    if (c->awoken) return;
    c->awoken = true;
    if (c->WantsUpdates() && c->updateSlot < 0) {
        // The slot remembers the place in the behaviours list, so removal needs no search.
        c->updateSlot = int64_t(behaviours.size());
        behaviours.push_back(c);
    }
    pendingStart.push_back(c);
    c->Awake();
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->owner;
    // The order matters: OnDisable first, then the routines stop, and OnDestroy runs while the
    // component is still whole. A component that was not awoken gets no OnDestroy.
    DisableNotify(c);
    scheduler->StopOwner(c);
    if (c->awoken) c->OnDestroy();
    c->MarkDead();
    UnlistKind(c);
    c->destroying = true;
    if (c->updateSlot >= 0) {
        // The slot is emptied rather than erased, because an update loop may be going through the
        // list by index. SweepDestroyed closes the gaps.
        behaviours[size_t(c->updateSlot)] = nullptr;
        holesInBehaviours = true;
    }
    std::erase(pendingStart, c);
    std::erase(pendingWake, c);
    if (go) {
        // Erasing the owning pointer frees the component, so nothing may touch it after this.
        std::erase_if(go->components, [c](auto& p) { return p.get() == c; });
    }
}

// Works through the tree in separate passes: flags, OnDisable, OnDestroy, then marking dead. Each
// callback can therefore still reach the other objects of the tree. The memory stays with the
// object list until the caller erases it.
void Engine::DestroyNow(GameObject* go) {
    std::vector<GameObject*> tree;
    CollectHierarchy(go, tree);
    for (GameObject* g : tree) {
        g->destroying = true;
        for (auto& c : g->components) c->destroying = true;
    }
    for (GameObject* g : tree)
        for (auto& c : g->components) DisableNotify(c.get());
    for (GameObject* g : tree) {
        for (auto& c : g->components) {
            scheduler->StopOwner(c.get());
            if (c->awoken) c->OnDestroy();
        }
    }
    for (GameObject* g : tree) {
        for (auto& c : g->components) {
            c->MarkDead();
            UnlistKind(c.get());
            if (c->updateSlot >= 0) {
                behaviours[size_t(c->updateSlot)] = nullptr;
                c->updateSlot = -1;
                holesInBehaviours = true;
            }
        }
        g->MarkDead();
    }
    if (deferListCleanup) {
        listsHoldDead = true;
        Transform* t = go->transformPtr;
        if (t->parentTf) {
            // The parent is noted before the link is cut, because its child list still holds this
            // transform and is filtered later.
            parentsHoldingDead.push_back(t->parentTf);
            t->parentTf = nullptr;
        }
        return;
    }
    std::erase_if(pendingStart, [](Component* c) { return c->destroying; });
    std::erase_if(pendingWake, [](Component* c) { return c->destroying; });
    go->transformPtr->DetachFromParent();
    std::erase(roots, go);
}

void Engine::ProcessDelayedDestroys() {
    if (delayed.empty()) return;
    std::vector<Delayed> due;
    std::erase_if(delayed, [&](Delayed& d) {
        if (!d.target) return true;
        // The small tolerance absorbs rounding: a destroy due at 2.0 already runs when the clock
        // shows 1.999995, not a frame later.
        if (time.time + 1e-5 >= d.at) {
            due.push_back(d);
            return true;
        }
        return false;
    });
    for (auto& d : due)
        if (Object* o = d.target.Get()) Destroy(o);
}

void Engine::SweepDestroyed() {
    ProcessDelayedDestroys();
    bool any = false;
    // OnDestroy may destroy more: keep going until the queue is empty.
    DestroyMany([&] {
        while (!destroyQueue.empty()) {
            std::vector<Object*> batch;
            // New requests made by callbacks go into the emptied queue and are handled on the next
            // round, not added to the batch being walked.
            batch.swap(destroyQueue);
            for (Object* o : batch) {
                // An object may have died with its parent earlier in the batch. Its flag can still
                // be read, as the object list is not cleared until the loop is over.
                if (!o->LivenessFlag()->alive) continue;
                if (auto* go = dynamic_cast<GameObject*>(o)) {
                    DestroyNow(go);
                } else if (auto* c = dynamic_cast<Component*>(o)) {
                    DestroyComponentNow(c);
                }
                any = true;
            }
        }
    });
    if (any) std::erase_if(objects, [](auto& o) { return !o->LivenessFlag()->alive; });
    if (holesInBehaviours) {
        std::erase(behaviours, nullptr);
        // Closing gaps moves entries, so slots are numbered afresh: in A, empty, B, the slot of B
        // goes from 2 to 1.
        for (size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->updateSlot = int64_t(i);
        holesInBehaviours = false;
    }
}

// ---------------------------------------------------------------- activation

void Engine::OnComponentAttached(Component* c) {
    // Listed by type even in a batch or on an inactive object, so type lists also hold components
    // that are not awake yet.
    ListKind(c);
    if (batchDepth > 0) {
        pendingWake.push_back(c);
        return;
    }
    GameObject* go = c->owner;
    if (go->activeHier) {
        Wake(c);
        // Checked after Wake, since Awake may have disabled, destroyed or deactivated the
        // component.
        if (c->enabledSelf && !c->destroying && c->owner && c->owner->activeHier) EnableNotify(c);
    }
}

// Brings the callbacks of a tree in line with its activity after an object or one of its
// components was switched. In a batch just the activity flags are updated, and EndBatch wakes what
// is active by then.
void Engine::OnActiveChanged(GameObject* go, bool) {
    if (batchDepth > 0) {
        go->UpdateActiveInHierarchy(go->Parent() ? go->Parent()->activeHier : true);
        return;
    }
    std::vector<GameObject*> tree;
    CollectHierarchy(go, tree);
    std::vector<bool> before;
    // Earlier states are kept because the update below overwrites them, and routines are to stop
    // just for objects that were active.
    for (GameObject* g : tree) before.push_back(g->activeHier);
    go->UpdateActiveInHierarchy(go->Parent() ? go->Parent()->activeHier : true);
    for (size_t i = 0; i < tree.size(); ++i) {
        GameObject* g = tree[i];
        if (g->IsDestroying()) continue;
        // Copy: a callback may add components.
        std::vector<Component*> comps;
        for (auto& c : g->components) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->destroying) continue;
            if (g->activeHier) {
                // Awake depends on the object being active, not on the component being enabled;
                // OnEnable needs both.
                if (!c->awoken) Wake(c);
                if (c->enabledSelf && g->activeHier) EnableNotify(c);
                else DisableNotify(c);
            } else {
                DisableNotify(c);
                // Routines end when the object goes inactive. Disabling the component alone takes
                // the branch above and leaves them running.
                if (before[i]) scheduler->StopOwner(c);
            }
        }
    }
}

void Engine::OnParentChanged(GameObject* go) {
    bool isRoot = go->Parent() == nullptr;
    auto it = std::find(roots.begin(), roots.end(), go);
    // The root list is kept in step with the parent links: a detached object joins at the end, an
    // attached one leaves.
    if (isRoot && it == roots.end()) roots.push_back(go);
    if (!isRoot && it != roots.end()) roots.erase(it);
    if (!isRoot) go->sceneId = go->Parent()->sceneId;
    bool parentActive = isRoot ? true : go->Parent()->activeHier;
    // Callbacks are needed when the effective state differs: an active object moved below an
    // inactive parent goes from true to false.
    if ((parentActive && go->active) != go->activeHier) OnActiveChanged(go, go->active);
}

// Batches nest by counting, so each BeginBatch needs its own EndBatch.
void Engine::BeginBatch() { ++batchDepth; }

void Engine::EndBatch() {
    if (--batchDepth > 0) return;
    std::vector<Component*> wake;
    // The list is emptied before any callback. A component attached by an Awake outside a batch is
    // woken directly, and one inside a new batch starts a fresh list.
    wake.swap(pendingWake);
    for (Component* c : wake) {
        if (c->destroying || !c->owner) continue;
        GameObject* go = c->owner;
        // Components on inactive objects are dropped from the list; OnActiveChanged wakes them
        // when their object first becomes active.
        if (!go->activeHier) continue;
        Wake(c);
        if (c->enabledSelf && !c->destroying && go->activeHier) EnableNotify(c);
    }
}

// ---------------------------------------------------------------- lookups

void Engine::ListKind(Component* c) {
    if (c->kind) return;
    // Keyed by the component's exact runtime type, so a derived class has its own list.
    auto [it, added] = kinds.try_emplace(std::type_index(typeid(*c)));
    ComponentKind& kind = it->second;
    // These pointers, like the one kept in the component, rely on the map leaving its elements in
    // place as it grows.
    if (added) kindsInOrder.push_back(&kind);
    c->kind = &kind;
    c->kindSlot = kind.members.size();
    kind.members.push_back(c);
    // The new version makes cached orderings of this type count as out of date.
    ++kind.version;
}

void Engine::UnlistKind(Component* c) {
    ComponentKind* kind = c->kind;
    if (!kind) return;
    Component* last = kind->members.back();
    // The last member fills the gap, so removal takes constant time: removing A from A, B, C
    // leaves C, B, and C gets slot 0. The order is lost, which is fine as lookups sort by scene
    // place.
    kind->members[c->kindSlot] = last;
    last->kindSlot = c->kindSlot;
    kind->members.pop_back();
    ++kind->version;
    c->kind = nullptr;
}

namespace {

// Where a component stands in a walk of the scene, as a key compared element by element:
// its root's place among the roots, then each object's place among its siblings (from 1),
// then 0 and the component's place on its object, so an object's components come before its
// children and a whole subtree before its next sibling.
void ScenePlace(const Component* c, const std::unordered_map<const GameObject*, uint32_t>& rootPlace,
                std::vector<uint32_t>& key) {
    // The key is built from the component upwards and reversed at the end. Slot 2 on the second
    // child of root 0 is pushed as 2, 0, 2, 0 and becomes 0, 2, 0, 2; slot 1 on that root itself
    // gives 0, 0, 1 and so sorts first.
    key.clear();
    const GameObject* go = c->gameObject();
    const auto& comps = go->Components();
    uint32_t slot = 0;
    while (slot < comps.size() && comps[slot].get() != c) ++slot;
    key.push_back(slot);
    key.push_back(0);
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const Transform* up = t->parent();
        if (!up) {
            auto it = rootPlace.find(t->gameObject());
            // A root missing from the list sorts behind the listed ones.
            key.push_back(it == rootPlace.end() ? uint32_t(rootPlace.size()) : it->second);
            break;
        }
        uint32_t i = 0;
        while (i < uint32_t(up->childCount()) && up->GetChild(int(i)) != t) ++i;
        // Counting from 1 keeps 0 free for the object's own components, which must sort ahead of
        // its children.
        key.push_back(i + 1);
    }
    std::reverse(key.begin(), key.end());
}

// `out` becomes the components of `lists`, all together, in scene-walk order.
template <class Lists>
void SortIntoScenePlaces(const Lists& lists, const std::vector<GameObject*>& roots, std::vector<Component*>& out) {
    std::unordered_map<const GameObject*, uint32_t> rootPlace;
    rootPlace.reserve(roots.size());
    for (uint32_t i = 0; i < uint32_t(roots.size()); ++i) rootPlace.emplace(roots[i], i);
    std::vector<std::pair<std::vector<uint32_t>, Component*>> placed;
    for (const std::vector<Component*>* list : lists)
        for (Component* c : *list) {
            placed.emplace_back();
            ScenePlace(c, rootPlace, placed.back().first);
            placed.back().second = c;
        }
    // Keys are worked out once per component beforehand, so the sort just compares finished
    // vectors element by element.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (auto& p : placed) out.push_back(p.second);
}

}  // namespace

// Returns the components of exactly this type in scene order. The sorted list is reused while
// neither the members nor the hierarchy have changed. The reference leads to that cached list, so
// a later call may rewrite what the caller is reading.
const std::vector<Component*>& Engine::InSceneOrder(const std::type_info& type) const {
    static const std::vector<Component*> none;
    auto it = kinds.find(std::type_index(type));
    if (it == kinds.end()) return none;
    ComponentKind& kind = it->second;
    const uint64_t hierarchy = Transform::HierarchyVersion();
    if (kind.orderedVersion == kind.version && kind.orderedAt == hierarchy) return kind.ordered;
    const std::vector<Component*>* lists[] = {&kind.members};
    SortIntoScenePlaces(lists, roots, kind.ordered);
    kind.orderedAt = hierarchy;
    kind.orderedVersion = kind.version;
    return kind.ordered;
}

// Does the same for a type together with the types that isA accepts, merging their lists into one
// order. Each kind is judged once, and a family remembers the version of each of its kinds to
// notice changes.
const std::vector<Component*>& Engine::FamilyInSceneOrder(const std::type_info& type,
                                                          bool (*isA)(const Component*)) const {
    KindFamily& family = families[std::type_index(type)];
    const uint64_t hierarchy = Transform::HierarchyVersion();
    bool stale = !family.built || family.orderedAt != hierarchy;
    // A kind is asked through one of its members whether it belongs; all members share one type.
    for (; family.judged < kindsInOrder.size(); ++family.judged) family.unjudged.push_back(kindsInOrder[family.judged]);
    std::erase_if(family.unjudged, [&](ComponentKind* kind) {
        // A kind without members cannot be asked, so it stays in the unjudged list for a later
        // call.
        if (kind->members.empty()) return false;
        if (isA(kind->members.front())) {
            family.kinds.push_back(kind);
            // The inverted version cannot equal the real one, so a newly added kind forces a
            // rebuild below.
            family.seen.push_back(~kind->version);
        }
        return true;
    });
    for (size_t i = 0; i < family.kinds.size() && !stale; ++i)
        if (family.kinds[i]->version != family.seen[i]) stale = true;
    if (!stale) return family.ordered;
    std::vector<const std::vector<Component*>*> lists;
    for (ComponentKind* kind : family.kinds) lists.push_back(&kind->members);
    SortIntoScenePlaces(lists, roots, family.ordered);
    // Versions are stored after sorting, so the next call compares against what this list was
    // built from.
    for (size_t i = 0; i < family.kinds.size(); ++i) family.seen[i] = family.kinds[i]->version;
    family.orderedAt = hierarchy;
    family.built = true;
    return family.ordered;
}

namespace {

// The first active object of the tree, depth first, that `match` accepts; an inactive
// object's subtree is inactive too and is skipped whole. No list of the tree is made: the
// lookups by tag and name run at start-up and in the first frames of a level.
template <class Match>
GameObject* FirstActive(GameObject* go, const Match& match) {
    if (!go->activeInHierarchy()) return nullptr;
    if (!go->IsDestroying() && match(*go)) return go;
    for (Transform* c : go->transform()->Children()) {
        GameObject* child = c->gameObject();
        // Children destroyed during a DestroyMany stay listed until it ends.
        if (!child->LivenessFlag()->alive) continue;
        if (GameObject* found = FirstActive(child, match)) return found;
    }
    return nullptr;
}

// Walks like FirstActive but collects each match, parents before their children.
template <class Match>
void AllActive(GameObject* go, const Match& match, std::vector<GameObject*>& out) {
    if (!go->activeInHierarchy()) return;
    if (!go->IsDestroying() && match(*go)) out.push_back(go);
    for (Transform* c : go->transform()->Children())
        if (c->gameObject()->LivenessFlag()->alive) AllActive(c->gameObject(), match, out);
}

}  // namespace

GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto tagged = [tag](const GameObject& g) { return g.tag == tag; };
    for (GameObject* r : roots)
        if (GameObject* found = FirstActive(r, tagged)) return found;
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto tagged = [tag](const GameObject& g) { return g.tag == tag; };
    for (GameObject* r : roots) AllActive(r, tagged, out);
    return out;
}

// A name without a slash is searched at any depth among active objects. With a slash, the first
// part names a root and the rest is looked up below it: Hud/Panel/Score asks the root Hud for
// Panel/Score.
GameObject* Engine::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (GameObject* r : roots) {
            // Several roots may share a name, so the search moves on to the next one when the rest
            // of the path leads nowhere active.
            if (r->name != rootName || r->IsDestroying()) continue;
            Transform* t = r->transform()->Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject()->activeHier) return t->gameObject();
        }
        return nullptr;
    }
    auto named = [nameOrPath](const GameObject& g) { return g.name == nameOrPath; };
    for (GameObject* r : roots)
        if (GameObject* found = FirstActive(r, named)) return found;
    return nullptr;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    // The scheduler is told in which phase of the frame the routine starts; Tick keeps that value
    // current.
    return scheduler->Start(owner, std::move(routine), scheduler->currentPhase);
}
void Engine::StopRoutine(RoutineHandle handle) { scheduler->Stop(handle); }
void Engine::StopRoutinesOf(const Component* owner) { scheduler->StopOwner(owner); }
size_t Engine::RunningRoutineCount() const { return scheduler->Count(); }

// ---------------------------------------------------------------- application

void Engine::SendApplicationPause(bool paused) {
    // AllObjects returns a snapshot, so objects created by a callback are not visited in this
    // round.
    for (GameObject* g : AllObjects()) {
        if (!g->activeHier) continue;
        for (auto& c : g->components)
            if (c->enabledSelf && c->awoken) c->OnApplicationPause(paused);
    }
    onApplicationPause.Invoke(paused);
}

void Engine::SendApplicationQuit() {
    for (GameObject* g : AllObjects()) {
        if (!g->activeHier) continue;
        for (auto& c : g->components)
            if (c->enabledSelf && c->awoken) c->OnApplicationQuit();
    }
    onApplicationQuit.Invoke();
}

// ---------------------------------------------------------------- the frame

void Engine::RunFixedUpdate() {
    // The count is fixed before the loop and entries are reached by index, because a callback may
    // add behaviours and make the vector reallocate. Emptied slots are null and skipped.
    size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours[i];
        if (c && c->started && c->enabledSelf && !c->destroying && c->owner->activeHier) c->FixedUpdate();
    }
}

// Turns the frame time into whole steps of fixed length and carries the rest over. With steps of
// 0.02 and nothing saved up, a frame of 0.05 at normal time scale runs two steps and keeps 0.01.
void Engine::RunFixedSteps(float dt) {
    float scaled = dt * time.timeScale;
    fixedAccumulator += scaled;
    int steps = 0;
    // Caps the steps per frame: 0.33 over 0.02 gives 16. At least one is allowed even when a step
    // is longer than the largest frame.
    const int maxSteps = std::max(1, int(time.maximumDeltaTime / time.fixedDeltaTime));
    // The tiny margin lets a step run when rounding has left the saved time just short of it.
    while (fixedAccumulator + 1e-9 >= time.fixedDeltaTime && steps < maxSteps) {
        fixedAccumulator -= time.fixedDeltaTime;
        ++steps;
        time.inFixedStep = true;
        time.fixedTime += time.fixedDeltaTime;
        RunFixedUpdate();
        for (auto& s : subsystems) s->OnFixedStep(*this, time.fixedDeltaTime);
        scheduler->Run(FramePhase::FixedSteps);
        time.inFixedStep = false;
    }
    // After hitting the cap, at most one step of time is kept, so a slow spell does not build up a
    // backlog for later frames.
    if (steps == maxSteps) fixedAccumulator = std::min(fixedAccumulator, double(time.fixedDeltaTime));
}

void Engine::StartPending() {
    // Start may add components; those start on the next frame.
    std::vector<Component*> now;
    now.swap(pendingStart);
    for (Component* c : now) {
        // An entry may have been destroyed or started since it was queued.
        if (c->destroying || c->started) continue;
        if (!(c->enabledSelf && c->owner->activeHier)) {
            pendingStart.push_back(c);  // starts once enabled
            continue;
        }
        // Set before the call, so the component counts as started even while its own Start is
        // running.
        c->started = true;
        c->Start();
    }
}

void Engine::RunUpdate() {
    size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours[i];
        if (c && c->started && c->enabledSelf && !c->destroying && c->owner->activeHier) c->Update();
    }
}

void Engine::RunLateUpdate() {
    size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours[i];
        if (c && c->started && c->enabledSelf && !c->destroying && c->owner->activeHier) c->LateUpdate();
    }
}

// Runs one frame. Fixed steps come before StartPending, so a component started in this frame gets
// its first Update now but its first FixedUpdate in a later frame at the earliest.
void Engine::Tick(float dt) {
    currentEngine = this;
    if (dt < 0) dt = 0;
    // A long pause is cut to the largest allowed frame, so time and movement do not jump.
    dt = std::min(dt, time.maximumDeltaTime);

    ++time.frameCount;
    time.unscaledDeltaTime = dt;
    time.deltaTime = dt * time.timeScale;
    time.unscaledTime += dt;
    time.time += time.deltaTime;

    // A reference, so each assignment below also tells the scheduler which phase is running.
    FramePhase& phase = scheduler->currentPhase;
    phase = FramePhase::Input;
    for (auto& s : subsystems) s->OnInput(*this);
    phase = FramePhase::FixedSteps;
    RunFixedSteps(dt);
    phase = FramePhase::Start;
    StartPending();
    phase = FramePhase::Update;
    RunUpdate();
    for (auto& s : subsystems) s->OnUpdate(*this, time.deltaTime);
    scheduler->Run(FramePhase::Routines);
    phase = FramePhase::Animate;
    for (auto& s : subsystems) s->OnAnimate(*this, time.deltaTime);
    phase = FramePhase::LateUpdate;
    RunLateUpdate();
    for (auto& s : subsystems) s->OnLateUpdate(*this, time.deltaTime);
    phase = FramePhase::Render;
    for (auto& s : subsystems) s->OnRender(*this);
    scheduler->Run(FramePhase::EndOfFrame);
    phase = FramePhase::FrameEnd;
    // The first sweep clears what was destroyed during the frame before subsystems see its end;
    // the second takes care of what OnFrameEnd destroyed.
    SweepDestroyed();
    for (auto& s : subsystems) s->OnFrameEnd(*this);
    SweepDestroyed();

}

// ---------------------------------------------------------------- shorthands

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    // Without a current engine the shorthands do nothing, and the copying ones return null.
    return Engine::Current() ? Engine::Current()->Instantiate(original, parent) : nullptr;
}
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Engine::Current() ? Engine::Current()->Instantiate(original, position, rotation, parent) : nullptr;
}
void Destroy(Object* target, float delay) {
    if (Engine::Current()) Engine::Current()->Destroy(target, delay);
}

}  // namespace engine
