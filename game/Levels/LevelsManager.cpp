/*
 * Turns a level number into a scene and loads it over several frames while updating the loading
 * screen. LoadLevelAsync is the main path: it records the level, asks SceneNumberFor for the
 * scene, polls the load operation each frame, and ends with either a begin event or a text in
 * loadFailure. One persistent instance holds the current level, which IsBossLevel and the quit
 * handler also read.
 */
#include "game/Levels/LevelsManager.h"

#include <cmath>

#include "game/Services/IronManager.h"
#include "game/Services/TdScenes.h"
#include "game/Shared/SingleInstance.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace VantorGame::Levels {
namespace {
using Instances = Tarnix::Shared::SingleInstance<LevelsManager>;
}  // namespace

LevelsManager::~LevelsManager() = default;

LevelsManager* LevelsManager::Instance() { return Instances::Get(); }

void LevelsManager::Reflect(engine::Reflector& r) {
    r.Field("currentLevelIndex", currentLevelIndex);
    r.Field("currentLevelObj", currentLevelObj);
    r.Field("maxBaseLevel", maxBaseLevel);
    r.Field("levelMapping", levelMapping);
    r.Field("randLevel", randLevel);
    r.Field("progress", progress);
    r.Field("Text", Text);
    r.Field("loading", loading);
}

void LevelsManager::Awake() {
    if (!Instances::Claim(this)) {
        // A copy arriving with a newly loaded scene leaves the first one in charge.
        gameObject()->GetEngine()->Destroy(gameObject());
        return;
    }
    // The object must outlive scene changes, since it holds the current level and runs the routine
    // that loads the next scene.
    gameObject()->GetEngine()->MarkPersistent(gameObject());
}

bool LevelsManager::IsBossLevel() {
    LevelsManager* lm = Instance();
    // Levels 5, 10, 15 and so on. The test for > 0 keeps out 0, which the remainder alone would
    // accept; without an instance the answer is false.
    return lm && lm->currentLevelIndex > 0 && lm->currentLevelIndex % 5 == 0;
}

// CheckLevelTables builds its names here too. Changing the format means renaming the scenes in the
// build list to match.
std::string LevelsManager::SceneName(int32_t sceneNumber) {
    return "Vantor-Game-Level " + std::to_string(sceneNumber);
}

// Levels up to maxBaseLevel, or all levels when it is -1, read levelMapping directly; later ones
// cycle through randLevel, whose entries are positions in levelMapping. Any index outside a table
// is logged and gives no value.
std::optional<int32_t> LevelsManager::SceneNumberFor(int32_t n) const {
    const int32_t m = maxBaseLevel;
    if (m == -1 || n <= m) {
        if (n < 1 || size_t(n) > levelMapping.size()) {
            engine::Log::Error("关卡映射越界：Level " + std::to_string(n) + " has no entry in levelMapping (" +
                               std::to_string(levelMapping.size()) + " entries)");
            return std::nullopt;
        }
        // Levels count from 1 and the table from 0, so level 1 reads entry 0.
        int32_t scene = levelMapping[size_t(n - 1)];
        engine::Log::Info("正常关卡映射:" + std::to_string(scene));
        return scene;
    }
    const int32_t r = int32_t(randLevel.size());
    engine::Log::Info(std::to_string(n) + "_" + std::to_string(m));
    if (r == 0) {
        engine::Log::Error("关卡映射越界：Level " + std::to_string(n) + " loops but randLevel is empty");
        return std::nullopt;
    }
    // In 64 bits: a designer's negative maxBaseLevel with a huge level number would
    // overflow n - m in 32.
    int32_t k = int32_t((int64_t(n) - int64_t(m)) % int64_t(r));
    engine::Log::Info(std::to_string(k));
    // A remainder of 0 means the last entry of the cycle. With maxBaseLevel 10 and 4 entries,
    // level 11 gives k = 1 and reads randLevel[0]; level 14 gives 0, becomes 4 and reads
    // randLevel[3]; level 15 starts again at randLevel[0].
    if (k == 0) k = r;
    int32_t entry = randLevel[size_t(k - 1)];
    engine::Log::Info("循环关卡映射1:" + std::to_string(entry));
    // The entry counts from 0, so it is used below without the - 1 that level numbers need.
    if (entry < 0 || size_t(entry) >= levelMapping.size()) {
        engine::Log::Error("关卡映射越界：randLevel entry " + std::to_string(entry) + " is outside levelMapping (" +
                           std::to_string(levelMapping.size()) + " entries)");
        return std::nullopt;
    }
    int32_t scene = levelMapping[size_t(entry)];
    engine::Log::Info("循环关卡映射2:" + std::to_string(scene));
    return scene;
}

}  // namespace VantorGame::Levels

namespace VantorGame::Levels {

void LevelsManager::Start() {
    auto& settings = gameObject()->GetEngine()->settings;
    settings.targetFrameRate = 60;
    settings.screenNeverSleep = true;
    Services::IronManager::Instance()->Init();
}

void LevelsManager::OnApplicationPause(bool paused) { Services::IronManager::Instance()->onApplicationPause(paused); }

void LevelsManager::OnApplicationQuit() {
    // A level left by quitting counts as failed.
    if (currentLevelIndex != -1)
        Services::TdScenes::Instance()->event_lv(Services::TdScenes::LV_FAILED,
                                                 "Level " + std::to_string(currentLevelIndex), "");
}

}  // namespace VantorGame::Levels

namespace VantorGame::Levels {
namespace {

}  // namespace

// The offset is in percent points and the result is capped at 100: progress 0.5 with offset 10
// shows 60, and 0.95 with offset 10 shows 100 instead of 105.
int LevelsManager::LoadingPercent(float progressValue, float offset) {
    float p = std::nearbyint(progressValue * 100.0f + offset);
    return int(std::min(100.0f, p));
}

void LevelsManager::SetLabel(const std::string& text) {
    if (auto* t = Text.Get()) t->text = text;
}

void LevelsManager::SetBar(float value) {
    if (auto* s = progress.Get()) s->SetValue(value);
}

void LevelsManager::ShowLoading() {
    if (auto* l = loading.Get()) l->gameObject()->SetActive(true);
    SetLabel("0");
    SetBar(0);
    isLoading = true;
}

void LevelsManager::HideLoading() {
    if (auto* l = loading.Get()) l->gameObject()->SetActive(false);
}

engine::Routine LevelsManager::LoadLevelAsync(int32_t levelIndex) {
    engine::Engine* eng = gameObject()->GetEngine();
    if (auto* obj = currentLevelObj.Get()) {
        eng->Destroy(obj);
        // This still tests the previous level's index, so it must stay above the assignment that
        // follows.
        if (currentLevelIndex != -1) engine::Resources::UnloadUnusedAssets();
    }
    // Anything below 2, negative numbers included, means level 1. The index is set before the
    // scene is looked up, so it names the requested level even if the load then fails.
    currentLevelIndex = levelIndex < 2 ? 1 : levelIndex;
    const int32_t n = currentLevelIndex;
    if (n >= 2) Services::TdScenes::Instance()->event_lv(Services::TdScenes::LV_COMPLET, "Level " + std::to_string(n - 1), "");
    engine::Log::Info("加载：Level " + std::to_string(n) + " 关");
    // Stays empty on success; each early exit below fills it with the reason.
    loadFailure.clear();
    std::optional<int32_t> scene = SceneNumberFor(n);
    if (!scene) {
        loadFailure = "level " + std::to_string(n) + " maps to no scene (see the level tables)";
        co_return;
    }
    auto* scenes = eng->GetSubsystem<engine::SceneManager>();
    // A missing SceneManager gives a null operation and ends the same way as a scene that cannot
    // be found.
    std::shared_ptr<engine::AsyncOperation> op =
        scenes ? scenes->LoadSceneAsync(SceneName(*scene), true) : nullptr;
    if (!isLoading) ShowLoading();
    if (!op) {
        co_await engine::NextFrame{};
        engine::Log::Error("无法加载场景：" + SceneName(*scene));
        loadFailure = "level " + std::to_string(n) + ": scene '" + SceneName(*scene) + "' is not in the build list";
        co_return;
    }
    // The label runs ahead of the real progress, by 5 points here and by 10 in the loop, where the
    // bar gets the matching 0.1.
    SetLabel(std::to_string(LoadingPercent(op->progress(), 5)) + "%");
    while (!op->isDone()) {
        engine::Log::Info("正在加载...");
        if (isLoading) {
            SetLabel(std::to_string(LoadingPercent(op->progress(), 10)) + "%");
            SetBar(op->progress() + 0.1f);
        }
        co_await engine::NextFrame{};
    }
    // A failed operation also leaves the loop above, so being done does not yet mean that the
    // scene exists.
    if (op->failed()) {
        // The scene's data is broken: nothing was created, so no level begins.
        engine::Log::Error("无法加载场景：" + SceneName(*scene));
        loadFailure = "level " + std::to_string(n) + ": scene '" + SceneName(*scene) + "' has errors";
        // Only the first error is quoted, to keep the reason short.
        if (!op->errors().empty()) loadFailure += " (" + op->errors().front().ToString() + ")";
        co_return;
    }
    HideLoading();
    engine::Log::Info("创建：Level " + std::to_string(n) + " 关");
    // Sent only after the scene has loaded, so a level that failed to load is not reported as
    // begun.
    Services::TdScenes::Instance()->event_lv(Services::TdScenes::LV_BEGIN, "Level " + std::to_string(n), "");
}

}  // namespace VantorGame::Levels
