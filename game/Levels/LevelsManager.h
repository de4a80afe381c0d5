#pragma once
// The one persistent component that knows the current level number, maps it to a level
// scene through the designer's base and loop tables, loads that scene behind the loading
// screen and reports level begin, completion and abandonment to analytics.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace VantorGame::Levels {

class LevelsManager : public engine::Component {
public:
    int32_t currentLevelIndex = -1;
    engine::Ref<engine::GameObject> currentLevelObj;
    int32_t maxBaseLevel = -1;
    std::vector<int32_t> levelMapping;
    std::vector<int32_t> randLevel;
    engine::Ref<engine::Slider> progress;
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Transform> loading;
    bool isLoading = false;

    LevelsManager() = default;
    ~LevelsManager() override;

    static LevelsManager* Instance();
    int32_t CurrentLevelIndex() const { return currentLevelIndex; }

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    bool WantsUpdates() const override { return false; }

    /// Loads level `levelIndex` (clamped to 1 or more) over several frames.
    engine::Routine LoadLevelAsync(int32_t levelIndex);
    /// True when the level number is a multiple of 5 (never before the first load).
    static bool IsBossLevel();
    void ShowLoading();
    void HideLoading();

    /// Scene number of level n, logging the mapping lines; none when the tables do not
    /// reach that far (the error is logged).
    std::optional<int32_t> SceneNumberFor(int32_t n) const;
    /// Why the last level load failed (the mapping or the scene), empty while a load runs
    /// or after one that worked. Headless runs end on it.
    const std::string& LoadFailure() const { return loadFailure; }
    /// Loading label value: nearest whole percent of progress + offset (halves to even), at most 100.
    static int LoadingPercent(float progress, float offset);
    /// Scene name of a scene number.
    static std::string SceneName(int32_t sceneNumber);

private:
    std::string loadFailure;
    void SetLabel(const std::string& text);
    void SetBar(float value);
};

}  // namespace VantorGame::Levels
