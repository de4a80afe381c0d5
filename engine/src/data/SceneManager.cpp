/*
 * Loads scenes from JSON in stages, keeps track of which are loaded and which one is active, and
 * unloads them. A load is an AsyncOperation whose PendingLoad goes through Advance twice, once to
 * read and parse and once to plan, and then through Activate, which builds the objects and, for a
 * single load, removes the old scenes. Async loads wait in a queue that OnFrameEnd works through
 * in request order, while RunNow takes both Advance steps at once. Between OnInput and OnFrameEnd
 * inFrame is set, and even an immediate load leaves its activation to the queue. An error in any
 * stage ends in Fail.
 */
#include "engine/data/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "BuildList.h"
#include "Json.h"
#include "ScenePlan.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"

namespace fs = std::filesystem;

namespace engine {

namespace detail {

// The plan points into doc, so doc must stay in place and unchanged from planning until the build
// is over. As plan is declared after doc, it is also destroyed before it.
struct PendingLoad {
    std::string name;
    int buildIndex = -1;
    bool single = true;
    std::string file;       // below the assets folder, or the name given with text
    std::string text;
    bool fromText = false;
    data::Json doc;
    std::unique_ptr<data::ScenePlan> plan;
    int stage = 0;          // 0 asked, 1 parsed, 2 planned (ready to activate)
};

}  // namespace detail

namespace {
constexpr float ParsedProgress = 0.3f;
constexpr float ReadyProgress = 0.9f;
}  // namespace

// Defined where PendingLoad is complete, because deleting one through a unique_ptr needs the
// complete type.
AsyncOperation::AsyncOperation() = default;
AsyncOperation::~AsyncOperation() = default;

const std::string& AsyncOperation::sceneName() const {
    static const std::string none;
    return pending ? pending->name : none;
}

// The build list is read here because loads by name or index look scenes up in it. A failed read
// is logged and does not stop construction.
SceneManager::SceneManager(Engine& e, AssetDatabase* db) : engine(e), assets(db ? *db : AssetDatabase::Current()) {
    ReadBuildList();
}

SceneManager::~SceneManager() = default;

SceneManager* SceneManager::Of(const Engine* e) {
    if (!e) e = Engine::Current();
    return e ? e->GetSubsystem<SceneManager>() : nullptr;
}

bool SceneManager::ReadBuildList() {
    std::vector<LoadError> errors;
    bool ok = data::ReadBuildList(assets.Root(), buildList, errors);
    for (auto& e : errors) Log::Error(e.ToString());
    return ok;
}

// An index outside the list gives an empty string, which the index overloads of LoadScene and
// LoadSceneAsync take as failure.
std::string SceneManager::SceneNameAt(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < int(buildList.size()) ? buildList[size_t(buildIndex)] : std::string();
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(buildList.begin(), buildList.end(), name);
    return it == buildList.end() ? -1 : int(it - buildList.begin());
}

// ---------------------------------------------------------------- starting loads

std::shared_ptr<AsyncOperation> SceneManager::Begin(const std::string& name, int buildIndex, bool single) {
    std::string file = "scenes/" + name + ".json";
    std::error_code ec;
    // A scene must be listed and have its file on disk. With the error_code overload a file system
    // error does not throw but counts as a missing file.
    if (buildIndex < 0 || !fs::is_regular_file(fs::path(assets.Root()) / file, ec)) {
        Log::Error("LoadScene: no scene '" + name + "'" +
                   (buildIndex < 0 ? " in the build list (build.json)" : " (missing " + file + ")"));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->pending = std::make_unique<detail::PendingLoad>();
    op->pending->name = name;
    op->pending->buildIndex = buildIndex;
    op->pending->single = single;
    op->pending->file = file;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, bool single) {
    auto op = Begin(name, BuildIndexOf(name), single);
    if (op) queue.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, bool single) {
    std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        Log::Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return LoadSceneAsync(name, single);
}

bool SceneManager::LoadScene(const std::string& name, bool single) {
    return RunNow(Begin(name, BuildIndexOf(name), single));
}

bool SceneManager::LoadScene(int buildIndex, bool single) {
    std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        Log::Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadScene(name, single);
}

// Needs no entry in the build list: an unlisted name gets build index -1. The name also takes the
// place of the file path in error messages.
bool SceneManager::LoadSceneFromString(std::string_view json, const std::string& name, bool single) {
    auto op = std::make_shared<AsyncOperation>();
    op->pending = std::make_unique<detail::PendingLoad>();
    op->pending->name = name;
    op->pending->buildIndex = BuildIndexOf(name);
    op->pending->single = single;
    op->pending->file = name;
    op->pending->text = std::string(json);
    op->pending->fromText = true;
    return RunNow(op);
}

// Two Advance calls bring the operation to stage 2, or to done if one fails, in which case a
// further call does nothing. True inside a frame means that the scene is planned and queued; its
// build can still fail at the frame's end.
bool SceneManager::RunNow(const std::shared_ptr<AsyncOperation>& op) {
    if (!op) return false;
    Advance(*op);
    Advance(*op);
    if (op->done) return false;
    // Inside a frame the caller may be one of the objects about to go: swap at the frame's end.
    if (inFrame) {
        queue.push_back(op);
        return true;
    }
    return Activate(*op);
}

// ---------------------------------------------------------------- stages

void SceneManager::Advance(AsyncOperation& op) {
    if (op.done) return;
    detail::PendingLoad& p = *op.pending;
    if (p.stage == 0) {
        std::vector<LoadError> errors;
        if (!p.fromText &&
            !data::ReadTextFile((fs::path(assets.Root()) / p.file).string(), p.text)) {
            return Fail(op, {{p.file, 0, 0, "", "", "cannot read the scene file"}});
        }
        if (!data::ParseJson(p.text, p.file, p.doc, errors)) return Fail(op, std::move(errors));
        p.text.clear();
        p.stage = 1;
        op.progressValue = ParsedProgress;
    } else if (p.stage == 1) {
        p.plan = std::make_unique<data::ScenePlan>();
        data::Planner(assets, *p.plan).PlanScene(p.doc, p.file);
        if (!p.plan->errors.empty()) {
            // Build and drop it anyway, so field errors are reported along with the rest.
            std::vector<GameObject*> roots;
            engine.BeginBatch();
            data::BuildPlan(*p.plan, engine, assets, nullptr, roots);
            engine.EndBatch();
            return Fail(op, std::move(p.plan->errors));
        }
        p.stage = 2;
        op.progressValue = ReadyProgress;
    }
}

bool SceneManager::Activate(AsyncOperation& op) {
    detail::PendingLoad& p = *op.pending;
    const int id = nextSceneId++;
    const int previousCreation = engine.CreationScene();
    engine.BeginBatch();
    // Objects built from here on belong to the new scene. If the build fails, the previous id is
    // put back, and the scenes already loaded stay as they were.
    engine.SetCreationScene(id);
    std::vector<GameObject*> roots;
    if (!data::BuildPlan(*p.plan, engine, assets, nullptr, roots)) {
        engine.SetCreationScene(previousCreation);
        engine.EndBatch();
        Fail(op, std::move(p.plan->errors));
        return false;
    }
    if (p.single) {
        // The old scenes go before the new one wakes, so its Awake finds only itself
        // and the persistent objects.
        std::vector<GameObject*> old;
        // The new roots are already among the engine's roots, so the id test is what spares them.
        for (GameObject* r : engine.RootObjects())
            if (r->SceneId() != id && !r->IsPersistent() && !r->IsDestroying()) old.push_back(r);
        engine.DestroyImmediate(old);
        loaded.clear();
    }
    Scene scene{id, p.name, p.buildIndex};
    loaded.push_back(scene);
    // An additive load becomes active only if no scene was, which is activeId 0. With scene 3
    // active, adding scene 4 leaves activeId at 3, and the next line sends later creations back to
    // scene 3.
    if (p.single || activeId == 0) activeId = id;
    engine.SetCreationScene(activeId);
    engine.ResetLevelTime();
    engine.EndBatch();
    p.plan.reset();
    p.doc = data::Json();
    lastErrors.clear();
    // Progress and done are set before the callbacks run, so a listener finds the operation
    // finished.
    op.progressValue = 1;
    op.done = true;
    onSceneLoaded.Invoke(scene);
    op.completed.Invoke();
    return true;
}

// Both lists get the errors: the operation keeps its own copy, and lastErrors holds them until a
// later load fails or succeeds.
void SceneManager::Fail(AsyncOperation& op, std::vector<LoadError> errors) {
    for (auto& e : errors) Log::Error(e.ToString());
    op.errorList = errors;
    lastErrors = std::move(errors);
    op.pending->plan.reset();
    op.pending->doc = data::Json();
    op.done = true;
    op.completed.Invoke();
}

void SceneManager::OnInput(Engine&) { inFrame = true; }

void SceneManager::OnFrameEnd(Engine&) {
    // Activation first: a scene that became ready this frame waits one more frame, so
    // its progress is seen below 1 on at least two frames.
    while (!queue.empty()) {
        auto op = queue.front();
        if (op->done) {
            queue.erase(queue.begin());
            continue;
        }
        // The front operation holds back those behind it, even ready ones, so queued scenes
        // activate in the order they were asked for.
        if (op->pending->stage < 2 || !op->allowSceneActivation) break;
        queue.erase(queue.begin());
        Activate(*op);
    }
    auto pending = queue;  // advancing may fail an operation, which calls out
    // With nothing ahead of it, a load queued during a frame is parsed at that frame's end (0.3),
    // planned at the next (0.9) and activated at the third.
    for (auto& op : pending) Advance(*op);
    inFrame = false;
}

// ---------------------------------------------------------------- queries

bool SceneManager::UnloadScene(int sceneId) {
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const Scene& s) { return s.id == sceneId; });
    if (it == loaded.end()) return false;
    // Walks a copy of the root list, so a change to the engine's own list cannot upset the loop.
    for (GameObject* r : std::vector<GameObject*>(engine.RootObjects()))
        if (r->SceneId() == sceneId) engine.Destroy(r);
    loaded.erase(it);
    // Unloading the active scene hands the role to the earliest loaded one left, or to none (0).
    if (activeId == sceneId) activeId = loaded.empty() ? 0 : loaded.front().id;
    engine.SetCreationScene(activeId);
    return true;
}

Scene SceneManager::GetActiveScene() const {
    for (auto& s : loaded)
        if (s.id == activeId) return s;
    return {};
}

// When several loaded scenes share the name, the earliest loaded wins; no match gives a default
// Scene.
Scene SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : loaded)
        if (s.name == name) return s;
    return {};
}

std::vector<GameObject*> SceneManager::GetRootGameObjects(const Scene& scene) const {
    std::vector<GameObject*> out;
    for (GameObject* r : engine.RootObjects())
        if (r->SceneId() == scene.id && !r->IsDestroying()) out.push_back(r);
    return out;
}

}  // namespace engine
