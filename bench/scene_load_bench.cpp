// Loading a 2,000-object scene from JSON, per object, against building the same
// objects in code (the baseline, measured in the same run).
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"

namespace {

using namespace engine;

// Times how long scene text takes to become live objects, and how long the same objects take when
// made by direct calls. Shared builds one Setup on first use, holding the component registry, the
// asset database and two generated JSON scenes; the load benchmarks read from it. Each pass gets a
// new Engine, created and destroyed with the clock paused, so only building or loading is
// measured. Both scenes and the coded baseline yield the same number of objects, which lets Report
// divide by one constant.
constexpr int ObjectCount = 2000;

// The names given to Reflect are the keys the generated JSON uses, so renaming one means changing
// the prefab and scene text too. The target is written there as a "ref" to another object's id.
class Mover : public Component {
public:
    float speed = 0;
    Vector3 direction{0};
    Ref<GameObject> target;
    void Reflect(Reflector& r) override {
        r.Field("speed", speed);
        r.Field("direction", direction);
        r.Field("target", target);
    }
};

class Counter : public Component {
public:
    int32_t count = 0;
    std::string label;
    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override {
        r.Field("count", count);
        r.Field("label", label);
    }
};

// Member order matters: the database is given pointers to both registries, and since members are
// destroyed in reverse order, it goes before them. The destructor body runs earlier still and
// removes the temporary folder.
struct Setup {
    ComponentRegistry components;
    AssetRegistry assetTypes;
    std::string root;
    std::unique_ptr<AssetDatabase> db;
    std::string plainScene, prefabScene;

    Setup() {
        Log::SetStderr(false);
        RegisterEngineComponents(components);
        // These strings must match the "type" values in the JSON below, and have to be registered
        // before a scene is loaded.
        components.Register<Mover>("Bench.Mover");
        components.Register<Counter>("Bench.Counter");
        root = (std::filesystem::temp_directory_path() / "vantor_scene_load_bench").string();
        std::filesystem::create_directories(root + "/prefabs");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the database is opened on the folder. Inside the prefab the mover on
        // "a" points at the child "b".
        std::ofstream(root + "/prefabs/Pair.json") << R"({"type": "Prefab", "root": {"id": "a", "name": "Pair",
            "components": [{"type": "Bench.Mover", "speed": 2, "direction": [0, 0, 1], "target": {"ref": "b"}}],
            "children": [{"id": "b", "name": "Half", "components": [{"type": "Bench.Counter", "count": 1}]}]}})";
        db = std::make_unique<AssetDatabase>(root, &components, &assetTypes);

        // Each object: an id, a transform, a mover pointing at the previous object, a counter.
        plainScene = R"({"objects": [)";
        // Object 5 gets id "o5", x position 5, count 5 and a reference to "o4"; object 0 refers to
        // itself, having no predecessor.
        for (int i = 0; i < ObjectCount; ++i) {
            std::string n = std::to_string(i);
            if (i) plainScene += ",";
            plainScene += R"({"id": "o)" + n + R"(", "name": "Object )" + n + R"(", "tag": "Bench", "layer": 3,
                "transform": {"position": [)" + n + R"(, 0, 1], "rotation": [0, 45, 0]},
                "components": [{"type": "Bench.Mover", "speed": 1.5, "direction": [1, 0, 0], "target": {"ref": "o)" +
                          std::to_string(i ? i - 1 : 0) + R"("}},
                               {"type": "Bench.Counter", "count": )" + n + R"(, "label": "x"}]})";
        }
        plainScene += "]}";
        prefabScene = R"({"objects": [)";
        // Each instance brings two objects, Pair and its child Half, so 1,000 instances give the
        // same 2,000 objects as the plain scene. The override raises the count on Half from 1 to
        // 5.
        for (int i = 0; i < ObjectCount / 2; ++i) {
            if (i) prefabScene += ",";
            prefabScene += R"({"prefab": "prefabs/Pair", "transform": {"position": [)" + std::to_string(i) +
                           R"(, 0, 0]}, "overrides": [{"path": "Half", "type": "Bench.Counter", "fields": {"count": 5}}]})";
        }
        prefabScene += "]}";
    }
    ~Setup() { std::filesystem::remove_all(root); }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void Report(benchmark::State& state) {
    // The rate flag multiplies the count by the iterations and divides by the time; inverting it
    // gives time per object. A pass of 4 ms over 2,000 objects shows as 2 us.
    state.counters["per_object"] =
        benchmark::Counter(ObjectCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Baseline: the same objects, components and field values set from code.
void BM_BuildInCode(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = std::make_unique<Engine>();
        state.ResumeTiming();
        // EndBatch is inside the timed part as well, so work put off until the batch closes is
        // still counted.
        eng->BeginBatch();
        GameObject* previous = nullptr;
        const std::string tag = "Bench", label = "x";
        for (int i = 0; i < ObjectCount; ++i) {
            std::string name = "Object ";
            name += std::to_string(i);
            GameObject* go = eng->CreateGameObject(std::move(name));
            go->tag = tag;
            go->SetLayer(3);
            go->transform()->SetLocalPosition(Vector3(float(i), 0, 1));
            go->transform()->SetLocalEulerAngles(Vector3(0, 45, 0));
            auto* m = go->AddComponent<Mover>();
            m->speed = 1.5f;
            m->direction = Vector3(1, 0, 0);
            // The first object targets itself, as "o0" does in the JSON, so both ways set the same
            // number of references.
            m->target.Reset(previous ? previous : go);
            auto* c = go->AddComponent<Counter>();
            c->count = i;
            c->label = label;
            previous = go;
        }
        eng->EndBatch();
        benchmark::DoNotOptimize(eng->ObjectCount());
        state.PauseTiming();
        // Destroying the objects is kept out of the time; the clock is resumed afterwards because
        // the loop expects it to be running.
        eng.reset();
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(BM_BuildInCode)->Unit(benchmark::kMillisecond);

void LoadLoop(benchmark::State& state, const std::string& json) {
    Setup& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = std::make_unique<Engine>();
        // The manager borrows the database, which lives in the static Setup and so outlasts each
        // engine made here.
        auto* scenes = eng->AddSubsystem<SceneManager>(*eng, s.db.get());
        state.ResumeTiming();
        if (!scenes->LoadSceneFromString(json, "scenes/Bench.json")) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(eng->ObjectCount());
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
    Report(state);
}

void BM_LoadScene(benchmark::State& state) { LoadLoop(state, Shared().plainScene); }
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

void BM_LoadSceneOfPrefabInstances(benchmark::State& state) { LoadLoop(state, Shared().prefabScene); }
BENCHMARK(BM_LoadSceneOfPrefabInstances)->Unit(benchmark::kMillisecond);

// Single-mode load over a loaded 2,000-object scene: the old objects go first.
void BM_ReplaceScene(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = std::make_unique<Engine>();
        auto* scenes = eng->AddSubsystem<SceneManager>(*eng, s.db.get());
        scenes->LoadSceneFromString(s.plainScene, "scenes/Old.json");
        eng->Tick(0.02f);  // the old scene has started, as in play
        state.ResumeTiming();
        // The timed call both removes the 2,000 old objects and loads 2,000 new ones, yet Report
        // divides by 2,000, so per_object is the cost of one removal plus one load.
        if (!scenes->LoadSceneFromString(s.plainScene, "scenes/Bench.json")) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(eng->ObjectCount());
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(BM_ReplaceScene)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // All three are set against the same coded build, so their ratios can be compared with one
    // another.
    return vantor::bench::RunWithRatios(argc, argv, {
        {"BM_LoadScene", "BM_BuildInCode"},
        {"BM_LoadSceneOfPrefabInstances", "BM_BuildInCode"},
        {"BM_ReplaceScene", "BM_BuildInCode"},
    });
}
