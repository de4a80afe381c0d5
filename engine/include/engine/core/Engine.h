#pragma once
// The engine: owns the scene objects, runs the frame in a fixed order and hosts the
// subsystems. Tests build one per case; the app builds one for the run.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

namespace engine {

class RoutineScheduler;

/// The live components of one exact type, kept by the engine so that lookups need not walk
/// the scene; `ordered` is `members` in scene-walk order, made again when the members or the
/// hierarchy changed.
struct ComponentKind {
    std::vector<Component*> members;
    std::vector<Component*> ordered;
    uint64_t version = 0;                // bumped whenever `members` changes
    uint64_t orderedVersion = ~uint64_t(0);  // `version` when `ordered` was made
    uint64_t orderedAt = 0;              // Transform::HierarchyVersion() when `ordered` was made
};

/// For lookups of a type others derive from: the kinds whose members are one, and their
/// members merged into scene-walk order.
struct KindFamily {
    std::vector<ComponentKind*> kinds;
    std::vector<uint64_t> seen;            // each kind's version when `ordered` was made
    std::vector<ComponentKind*> unjudged;  // kinds that were empty when looked at: no member to ask
    size_t judged = 0;                     // how many of the engine's kinds were looked at
    std::vector<Component*> ordered;
    uint64_t orderedAt = 0;
    bool built = false;
};

/// Device settings the game asks for and the app honours.
struct AppSettings {
    int targetFrameRate = -1;    // -1: the display's rate
    bool screenNeverSleep = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine currently ticking, or the most recently created one.
    static Engine* Current();
    void MakeCurrent();
    /// A number no other engine of this process had (from 1): one engine is one run of the
    /// game, so state kept "for the run" is keyed by it, not by the process.
    uint64_t RunId() const { return runId; }

    /// Runs one frame of `dt` real seconds.
    void Tick(float dt);

    const uint64_t runId;
    TimeState time;
    Random random;
    AppSettings settings;

    // ---- objects ----
    /// Creates an empty active object at the root (or under `parent`).
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    /// Deep copy of an object tree with its components; references inside the tree
    /// point to the copies. The copy is awoken at once when active.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    /// Destroys an object (with its children) or a component at the end of the frame,
    /// or after `delay` seconds of game time.
    void Destroy(Object* target, float delay = 0);
    /// Destroys at once (for loaders cleaning up a failed load; game code uses Destroy).
    void DestroyImmediate(Object* target);
    /// Destroys many objects at once (a scene being replaced), in the given order.
    void DestroyImmediate(const std::vector<GameObject*>& targets);
    /// Keeps an object (root) alive across single-mode scene loads.
    void MarkPersistent(GameObject* go);

    /// Root objects in scene order.
    const std::vector<GameObject*>& RootObjects() const { return roots; }
    /// Every live object, in creation order.
    std::vector<GameObject*> AllObjects() const;
    size_t ObjectCount() const { return objects.size(); }

    // ---- lookups (active objects only unless said) ----
    // Both answer in scene-walk order: roots in order, each object's components before its
    // children, depth first. They are answered from the engine's lists of each component
    // type, sorted into the same order, instead of a walk of every object; only Transform
    // and the types it derives from, which the lists do not hold, are walked.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        if constexpr (kListedKind<T>) {
            for (Component* c : InSceneOrder(typeid(T)))
                if (Found(c, includeInactive)) return static_cast<T*>(c);
            return nullptr;
        } else if constexpr (kListedFamily<T>) {
            for (Component* c : FamilyInSceneOrder(typeid(T), &IsA<T>))
                if (Found(c, includeInactive)) return static_cast<T*>(c);
            return nullptr;
        } else {
            for (GameObject* r : roots) {
                if (r->IsDestroying()) continue;
                if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
            }
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (kListedKind<T>) {
            for (Component* c : InSceneOrder(typeid(T)))
                if (Found(c, includeInactive)) out.push_back(static_cast<T*>(c));
        } else if constexpr (kListedFamily<T>) {
            for (Component* c : FamilyInSceneOrder(typeid(T), &IsA<T>))
                if (Found(c, includeInactive)) out.push_back(static_cast<T*>(c));
        } else {
            for (GameObject* r : roots) {
                if (r->IsDestroying()) continue;
                auto v = r->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), v.begin(), v.end());
            }
        }
        return out;
    }
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// Active object by name, or by path from a root ("Canvas/Pad").
    GameObject* Find(std::string_view nameOrPath) const;

    // ---- subsystems ----
    template <class T, class... Args>
    T* AddSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        subsystems.push_back(std::move(s));
        subsystemIndex[std::type_index(typeid(T))] = raw;
        return raw;
    }
    template <class T>
    T* GetSubsystem() const {
        auto it = subsystemIndex.find(std::type_index(typeid(T)));
        return it == subsystemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // ---- routines ----
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    size_t RunningRoutineCount() const;

    // ---- scenes (used by the scene loader) ----
    /// Scene id given to objects created from now on.
    void SetCreationScene(int sceneId) { creationScene = sceneId; }
    int CreationScene() const { return creationScene; }
    /// While batching, new components wait; EndBatch awakes and enables them in order.
    void BeginBatch();
    void EndBatch();
    /// Marks the start of a level for Time::timeSinceLevelLoad.
    void ResetLevelTime() { time.levelLoadTime = time.time; }

    // ---- application notifications ----
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    Event<bool> onApplicationPause;
    Event<> onApplicationQuit;

    /// Called by GameObject / Component internals.
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* go, bool nowActive);
    void OnParentChanged(GameObject* go);

private:
    template <class T>
    static constexpr bool kListedKind = std::is_final_v<T> && std::is_base_of_v<Component, T>;
    // Every object's Transform is made with it, not attached, so the lists never hold one.
    template <class T>
    static constexpr bool kListedFamily = !std::is_final_v<T> && std::is_base_of_v<Component, T> &&
                                          !std::is_base_of_v<T, Transform>;
    template <class T>
    static bool IsA(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    /// The live components of exactly this type, in scene-walk order.
    const std::vector<Component*>& InSceneOrder(const std::type_info& type) const;
    /// The live components for which `isA` holds (all of one type family), in scene-walk order.
    const std::vector<Component*>& FamilyInSceneOrder(const std::type_info& type,
                                                      bool (*isA)(const Component*)) const;
    /// What a scene walk would find: not being destroyed, and active unless inactive ones count.
    static bool Found(const Component* c, bool includeInactive) {
        return !c->IsDestroying() && (includeInactive || c->gameObject()->activeInHierarchy());
    }
    void ListKind(Component* c);
    void UnlistKind(Component* c);

    void RunFixedSteps(float dt);
    void StartPending();
    void RunUpdate();
    void RunLateUpdate();
    void RunFixedUpdate();
    void SweepDestroyed();
    void DestroyNow(GameObject* go);
    /// Runs `destroys` with the list clean-ups of DestroyNow gathered into one pass at the
    /// end, so destroying many objects costs linear time.
    template <class F>
    void DestroyMany(F&& destroys);
    /// Drops dead objects from the roots, the child lists and the pending lists.
    void CompactDeadLists();
    void DestroyComponentNow(Component* c);
    void ProcessDelayedDestroys();
    void Wake(Component* c);
    void EnableNotify(Component* c);
    void DisableNotify(Component* c);
    void CollectHierarchy(GameObject* go, std::vector<GameObject*>& out) const;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> roots;
    std::vector<Component*> behaviours;  // per-frame list, in attach order; null holes until sweep
    std::vector<Component*> pendingStart;
    std::vector<Component*> pendingWake;  // while batching
    struct Delayed {
        Ref<Object> target;
        double at;
    };
    std::vector<Delayed> delayed;
    std::vector<Object*> destroyQueue;
    std::vector<std::unique_ptr<Subsystem>> subsystems;
    mutable std::unordered_map<std::type_index, ComponentKind> kinds;
    std::vector<ComponentKind*> kindsInOrder;  // as they first appeared
    mutable std::unordered_map<std::type_index, KindFamily> families;
    std::unordered_map<std::type_index, Subsystem*> subsystemIndex;
    std::unique_ptr<RoutineScheduler> scheduler;
    int creationScene = 0;
    int batchDepth = 0;
    bool holesInBehaviours = false;
    double fixedAccumulator = 0;
    // While DestroyMany runs: roots and pending lists to compact, parents whose child lists hold dead children.
    bool deferListCleanup = false;
    bool listsHoldDead = false;
    std::vector<Transform*> parentsHoldingDead;
};

/// Shorthands for game code, acting on Engine::Current().
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(Object* target, float delay = 0);

}  // namespace engine
