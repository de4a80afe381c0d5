/*
 * Goes through an assets folder and gathers the problems it finds into one report. ValidateAssets
 * reads the layer table and build list, sorts the files into scenes and other assets, then builds
 * each scene through CheckScene and loads each asset, using one scratch Engine for all of them.
 * The engine's value checks and the caller's checks run on the built objects. Errors collect in
 * one list, lines logged as errors join it last, and duplicates are dropped when the report is
 * filled.
 */
#include <algorithm>
#include <filesystem>
#include <set>

#include "BuildList.h"
#include "Json.h"
#include "ScenePlan.h"
#include "ValueChecks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Prefab.h"
#include "engine/platform/Settings.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Builds a scene file without waking anything, then destroys it again.
void CheckScene(const std::string& file, AssetDatabase& db, Engine& scratch, const std::vector<ObjectCheck>& checks,
                const std::vector<SceneCheck>& sceneChecks, std::vector<LoadError>& errors) {
    std::string text;
    if (!data::ReadTextFile((fs::path(db.Root()) / file).string(), text)) {
        errors.push_back({file, 0, 0, "", "", "cannot read the scene file"});
        return;
    }
    data::Json doc;
    if (!data::ParseJson(text, file, doc, errors)) return;
    data::ScenePlan plan;
    plan.checkContracts = true;
    data::Planner(db, plan).PlanScene(doc, file);
    std::vector<GameObject*> roots;
    // Build, checks and destruction happen inside one batch, so the roots are already destroyed
    // when EndBatch runs.
    scratch.BeginBatch();
    if (data::BuildPlan(plan, scratch, db, nullptr, roots)) {
        // An object check gets one root at a time and has to walk the children itself, while a
        // scene check below sees all roots together.
        for (GameObject* root : roots)
            for (auto& check : checks) check(*root, file, plan.errors);
        for (auto& check : sceneChecks) check(roots, file, plan.errors);
        scratch.DestroyImmediate(roots);
    }
    scratch.EndBatch();
    // Reached even when BuildPlan fails, so what was put in plan.errors before that still gets to
    // the caller.
    errors.insert(errors.end(), plan.errors.begin(), plan.errors.end());
}

}  // namespace

// Climbs the parents and puts each name in front: a Muzzle under Gun under Player gives
// "Player/Gun/Muzzle", and a root gives just its own name.
std::string ObjectPath(const GameObject& object) {
    std::string path = object.name;
    for (Transform* t = object.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

ValidationReport ValidateAssets(AssetDatabase& db, const ValidationChecks& checks) {
    ValidationReport report;
    std::vector<LoadError> errors;
    const std::string root = db.Root();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        report.errors.push_back({root, 0, 0, "", "", "the assets folder does not exist"});
        return report;
    }
    // Problems that loaders only log (a sprite's missing texture) count like the others.
    LogCapture logged;
    // The log capture has to exist before this point, so that errors logged while loading are
    // found by the loop near the end.
    db.Clear();
    LoadLayerTable(root, errors);

    std::vector<std::string> buildList;
    if (!fs::is_regular_file(fs::path(root) / "build.json", ec))
        errors.push_back({"build.json", 0, 0, "", "",
                          "the folder has no build list, so no scene can be loaded (is " + root +
                              " an assets folder?)"});
    data::ReadBuildList(root, buildList, errors);
    // The index is kept for the message: a second entry "cave" without scenes/cave.json is
    // reported at scenes[1].
    for (size_t i = 0; i < buildList.size(); ++i) {
        std::string file = "scenes/" + buildList[i] + ".json";
        if (!fs::is_regular_file(fs::path(root) / file, ec))
            errors.push_back({"build.json", 0, 0, "", "scenes[" + std::to_string(i) + "]",
                              "no scene file " + file});
    }

    std::vector<std::string> sceneFiles, assetFiles;
    std::vector<std::string> rawTypes = db.FileTypes();
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The generic form has forward slashes on Windows too, which the "scenes/" test below
        // depends on.
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        std::string ext = it->path().extension().string();
        bool raw = std::find(rawTypes.begin(), rawTypes.end(), ext) != rawTypes.end();
        if (ext != ".json" && !raw) continue;
        // These compare the whole path from the root, so a build.json in a subfolder is still
        // loaded as an asset.
        if (rel == "build.json" || rel == "layers.json" || rel == Settings::kFileName) continue;
        if (rel.starts_with("scenes/") && ext == ".json") sceneFiles.push_back(rel);
        else assetFiles.push_back(rel);
    }
    // Directory iteration has no fixed order; sorting makes reports comparable between machines.
    std::sort(sceneFiles.begin(), sceneFiles.end());
    std::sort(assetFiles.begin(), assetFiles.end());

    // The engine's own value ranges first, then the game's checks.
    std::vector<ObjectCheck> objectChecks{data::CheckEngineValues};
    objectChecks.insert(objectChecks.end(), checks.objects.begin(), checks.objects.end());

    // The caller's engine is remembered here and made current again once the scratch engine's
    // scope has closed.
    Engine* previous = Engine::Current();
    {
        Engine scratch;
        for (auto& f : sceneFiles) {
            CheckScene(f, db, scratch, objectChecks, checks.scenes, errors);
            ++report.scenes;
        }
        for (auto& f : assetFiles) {
            std::shared_ptr<Asset> asset = db.LoadFile(f, &errors);
            if (auto prefab = std::dynamic_pointer_cast<Prefab>(asset)) {
                auto more = prefab->Check(scratch, objectChecks);
                errors.insert(errors.end(), more.begin(), more.end());
                ++report.prefabs;
            } else {
                // A file that failed to load is no Prefab either, so it lands here with a null
                // asset and still counts.
                if (asset) {
                    asset->CheckDeferredData();  // what it reads fails into the log, collected below
                    for (auto& check : checks.assets) check(*asset, f, errors);
                }
                ++report.assets;
            }
        }
    }
    if (previous) previous->MakeCurrent();

    for (auto& line : logged.Lines())
        if (line.level == LogLevel::Error) errors.push_back({"", 0, 0, "", "", line.text});

    // A broken asset used from several places is reported once.
    std::set<std::string> seen;
    // The full error text is the key, and the first occurrence keeps its place in the report.
    for (auto& e : errors)
        if (seen.insert(e.ToString()).second) report.errors.push_back(e);
    return report;
}

}  // namespace engine
