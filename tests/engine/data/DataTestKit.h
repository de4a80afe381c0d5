/*
 * Supplies the component types, the asset type and the fixture used by the data loader tests. Each
 * type lists its fields and callable methods in Reflect, and RegisterTestTypes gives it the
 * "Test." name that scene and asset files use. DataTest joins the registries, a database over a
 * fixture folder, a world and a scene manager, so a test can load a scene and look up the
 * resulting objects. The lifecycle log and the Keeper instance are static and are reset for each
 * test.
 */
#pragma once
// Components, an asset type and a fixture shared by the data loader tests. The types
// live in a registry of their own, so these tests see nothing of the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneManager.h"

namespace datatest {

using namespace engine;

/// Lifecycle calls seen by the test components, in order ("Awake Door").
inline std::vector<std::string>& Calls() {
    // A static inside an inline function is one object for the whole program, so every file that
    // includes this header shares the log.
    static std::vector<std::string> calls;
    return calls;
}

class TestItem : public Asset {
public:
    int32_t price = 0;
    std::vector<std::string> tags;
    std::shared_ptr<TestItem> upgrade;
    // Not reflected, so it can only become true through OnLoaded, never from data.
    bool loaded = false;
    void Reflect(Reflector& r) override {
        r.Field("price", price);
        r.Field("tags", tags);
        r.Field("upgrade", upgrade);
    }
    void OnLoaded() override { loaded = true; }
};

class Mover : public Component {
public:
    float speed = 0;
    Vector3 direction{1, 0, 0};
    Ref<GameObject> target;
    void Reflect(Reflector& r) override {
        r.Field("speed", speed);
        r.Field("direction", direction);
        r.Field("target", target);
    }
    // Scaled by the frame time, so speed is in units per second along direction when direction has
    // length 1.
    void Update() override { transform()->Translate(direction * speed * Time::deltaTime()); }
};

// Target for event calls of several shapes: Open takes no argument, Unlock a whole number and
// SetLabel a string. Only label is a data field; the other members change through calls alone.
class Door : public Component {
public:
    bool isOpen = false;
    int32_t code = 0;
    std::string label;
    int32_t opened = 0;
    void Open() {
        isOpen = true;
        // Counts every call, even on an open door, so a listener that is called twice shows up.
        ++opened;
    }
    void Unlock(int32_t c) { code = c; }
    void SetLabel(std::string s) { label = std::move(s); }
    void Awake() override { Calls().push_back("Awake " + name()); }
    void Reflect(Reflector& r) override {
        r.Field("label", label);
        r.Method("Open", &Door::Open);
        r.Method("Unlock", &Door::Unlock);
        r.Method("SetLabel", &Door::SetLabel);
    }
    bool WantsUpdates() const override { return false; }
};

class Button : public Component {
public:
    Event<> onClick;
    void Click() { onClick.Invoke(); }
    void Reflect(Reflector& r) override {
        r.Field("onClick", onClick);
        // Click is callable by name too, so one button's event can press another.
        r.Method("Click", &Button::Click);
    }
};

class Counter : public Component {
public:
    int32_t count = 0;
    void Bump() { ++count; }
    void Reflect(Reflector& r) override {
        r.Field("count", count);
        r.Method("Bump", &Counter::Bump);
    }
};

/// Records, at Awake, whether its references were already filled.
class Watcher : public Component {
public:
    Ref<Door> door;
    Ref<GameObject> other;
    bool refsAtAwake = false;
    void Awake() override {
        // Both references must be set, so one that is filled in only after Awake leaves this
        // false.
        refsAtAwake = door && other;
        Calls().push_back("Awake " + name());
    }
    void Reflect(Reflector& r) override {
        r.Field("door", door);
        r.Field("other", other);
    }
};

// Holds a plain value, a reference to a component and a shared asset, each of which takes its own
// route through the loader.
class Coin : public Component {
public:
    int32_t value = 0;
    Ref<Mover> sparkle;
    std::shared_ptr<TestItem> item;
    void Reflect(Reflector& r) override {
        r.Field("value", value);
        r.Field("sparkle", sparkle);
        r.Field("item", item);
    }
};

/// Keeps the first copy across scene loads; later copies remove themselves.
class Keeper : public Component {
public:
    // Returns a reference to the static pointer, so callers can assign to it as well as read it;
    // the fixture uses this to clear it.
    static Keeper*& Instance() {
        static Keeper* instance = nullptr;
        return instance;
    }
    std::string label;
    void Reflect(Reflector& r) override { r.Field("label", label); }
    void Awake() override {
        // A later copy destroys its whole object and returns before it can claim the slot or mark
        // itself persistent.
        if (Instance() && Instance() != this) {
            engine::Destroy(gameObject());
            return;
        }
        Instance() = this;
        gameObject()->GetEngine()->MarkPersistent(gameObject());
    }
    void OnDestroy() override {
        // Only the copy that holds the slot clears it. Without the test, a duplicate removing
        // itself would wipe out the first one's entry.
        if (Instance() == this) Instance() = nullptr;
    }
};

/// Loads a scene by name from its own Update.
class Loader : public Component {
public:
    std::string scene;
    bool done = false;
    void Reflect(Reflector& r) override { r.Field("scene", scene); }
    void Update() override {
        if (done) return;
        // Set before the call, because loading another scene may remove this very object; nothing
        // of it is touched afterwards.
        done = true;
        SceneManager::Of()->LoadScene(scene);
    }
};

class Spawner : public Component {
public:
    std::shared_ptr<Prefab> prefab;
    void Reflect(Reflector& r) override { r.Field("prefab", prefab); }
};

enum class Mood { Calm, Wary, Angry };

}  // namespace datatest

// A specialisation has to be declared in a namespace that encloses the template, so datatest is
// closed above and reopened below. It must also come before AllFields, whose Reflect uses the
// enum.
template <>
struct engine::EnumNames<datatest::Mood> {
    static const EnumInfo& Get() {
        // The names stand in the same order as the enumerators, so a new Mood needs its name at
        // the matching position.
        static const EnumInfo info{{"Calm", "Wary", "Angry"}, 0};
        return info;
    }
};

namespace datatest {

// A plain struct with a non-virtual Reflect, not a component. AllFields uses it both as a single
// nested object and as a list element.
struct Waypoint {
    Vector3 position{0};
    float wait = 0;
    void Reflect(Reflector& r) {
        r.Field("position", position);
        r.Field("wait", wait);
    }
};

class Settings : public Component {
public:
    float gravity = -9.81f;
    void Reflect(Reflector& r) override { r.Field("gravity", gravity); }
};

/// One field of every kind the loader reads.
class AllFields : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    Vector2 v2{0};
    Vector3 v3{0};
    Vector4 v4{0};
    // The identity rotation, with w first.
    Quaternion turn{1, 0, 0, 0};
    Color tint;
    LayerMask mask;
    Mood mood = Mood::Calm;
    std::vector<int32_t> numbers;
    std::vector<std::string> words;
    std::vector<Waypoint> route;
    // A list of lists, to cover reading that nests inside itself.
    std::vector<std::vector<int32_t>> grid;
    Waypoint home;
    Ref<GameObject> friendObject;
    Ref<Door> door;
    std::shared_ptr<TestItem> item;
    std::shared_ptr<Prefab> prefab;
    Event<int32_t> onScore;
    void Reflect(Reflector& r) override {
        r.Field("flag", flag);
        r.Field("count", count);
        r.Field("big", big);
        r.Field("ratio", ratio);
        r.Field("precise", precise);
        r.Field("text", text);
        r.Field("v2", v2);
        r.Field("v3", v3);
        r.Field("v4", v4);
        r.Field("turn", turn);
        r.Field("tint", tint);
        r.Field("mask", mask);
        r.Field("mood", mood);
        r.Field("numbers", numbers);
        r.Field("words", words);
        r.Field("route", route);
        r.Field("grid", grid);
        r.Field("home", home);
        r.Field("friendObject", friendObject);
        r.Field("door", door);
        r.Field("item", item);
        r.Field("prefab", prefab);
        r.Field("onScore", onScore);
    }
};

// Fills empty registries, engine components first. A new test type must be added here before data
// can name it, and the strings must match the "type" values in the fixture files.
inline void RegisterTestTypes(ComponentRegistry& c, AssetRegistry& a) {
    RegisterEngineComponents(c);
    c.Register<Mover>("Test.Mover");
    c.Register<Door>("Test.Door");
    c.Register<Button>("Test.Button");
    c.Register<Counter>("Test.Counter");
    c.Register<Watcher>("Test.Watcher");
    c.Register<Coin>("Test.Coin");
    c.Register<Keeper>("Test.Keeper");
    c.Register<Loader>("Test.Loader");
    c.Register<Spawner>("Test.Spawner");
    c.Register<Settings>("Test.Settings");
    c.Register<AllFields>("Test.AllFields");
    a.Register<TestItem>("Test.Item");
}

/// Folder of fixture data below tests/engine/data/files.
inline std::string FixtureRoot(const std::string& name) {
    // VANTOR_SOURCE_DIR is a macro the build has to define; it lets the tests find their data from
    // any working directory.
    return std::string(VANTOR_SOURCE_DIR) + "/tests/engine/data/files/" + name;
}

/// An engine with a scene manager over a fixture assets folder and the test types.
class DataTest : public ::testing::Test {
protected:
    // The database receives the addresses of both registries while they are still empty; the body
    // fills them before anything is loaded.
    explicit DataTest(const std::string& fixture = "assets")
        : db(FixtureRoot(fixture), &components, &assetTypes) {
        RegisterTestTypes(components, assetTypes);
        std::vector<LoadError> errors;
        LoadLayerTable(db.Root(), errors);
        // These two outlive a single test, so whatever the previous one left behind is dropped
        // before any scene loads.
        Calls().clear();
        Keeper::Instance() = nullptr;
        db.MakeCurrent();
        // The world holds the manager; scenes is a plain pointer that is valid as long as the
        // world is.
        scenes = world->AddSubsystem<SceneManager>(world.engine(), &db);
    }
    // The constructor loads a layer table into static state, which would otherwise carry over into
    // later tests.
    ~DataTest() override { Layers::ResetToDefaults(); }

    /// Loads a scene from text, failing the test with the errors when it does not load.
    void Load(const std::string& json, const std::string& name = "scenes/Test.json", bool single = true) {
        // A failed ASSERT leaves only this helper, so the test goes on and should not assume that
        // its objects exist.
        ASSERT_TRUE(scenes->LoadSceneFromString(json, name, single)) << ToString(scenes->LastErrors());
    }
    GameObject* Find(const std::string& path) { return world->Find(path); }

    // Member order matters. The registries come before the database that points at them, and the
    // world comes last of the four, so it and its scene manager are destroyed while the database
    // still exists.
    ComponentRegistry components;
    AssetRegistry assetTypes;
    AssetDatabase db;
    engine::testing::World world;
    SceneManager* scenes = nullptr;
};

}  // namespace datatest
