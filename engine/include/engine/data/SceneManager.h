#pragma once
// Loads scene files (assets/scenes/<Name>.json) by name or build index, at once or
// over several frames, replacing the loaded scenes (single mode) or adding to them.
// A load that finds any problem in its data creates nothing and leaves the loaded
// scenes as they were.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"
#include "engine/data/LoadError.h"

namespace engine {

class AssetDatabase;
class Engine;
class GameObject;

namespace detail {
struct PendingLoad;
}

/// A loaded scene.
struct Scene {
    /// Scene id carried by its objects (GameObject::SceneId); 0 for "no scene".
    int id = 0;
    std::string name;
    /// Position in assets/build.json, or -1.
    int buildIndex = -1;
    bool IsValid() const { return id != 0; }
    bool operator==(const Scene& o) const { return id == o.id; }
};

/// A scene load in progress.
class AsyncOperation {
public:
    AsyncOperation();
    ~AsyncOperation();
    /// 0 when asked, rising while the file is read and checked; 0.9 while waiting for
    /// activation; 1 once done.
    float progress() const { return progressValue; }
    bool isDone() const { return done; }
    /// While false, a checked scene waits at 0.9 and is not activated.
    bool allowSceneActivation = true;
    /// True when the load ended with errors (nothing was created).
    bool failed() const { return !errorList.empty(); }
    const std::vector<LoadError>& errors() const { return errorList; }
    /// Name of the scene being loaded.
    const std::string& sceneName() const;
    /// Called once when the operation is done (loaded or failed).
    Event<> completed;

private:
    friend class SceneManager;
    std::unique_ptr<detail::PendingLoad> pending;
    std::vector<LoadError> errorList;
    float progressValue = 0;
    bool done = false;
};

class SceneManager : public Subsystem {
public:
    /// Reads the build list below the database's root.
    explicit SceneManager(Engine& engine, AssetDatabase* assets = nullptr);
    ~SceneManager() override;

    /// The scene manager of an engine (the current one by default), or null.
    static SceneManager* Of(const Engine* engine = nullptr);

    /// Re-reads assets/build.json; false (errors logged) when it is broken.
    bool ReadBuildList();
    int sceneCountInBuildSettings() const { return int(buildList.size()); }
    /// Scene name at a build index, or empty.
    std::string SceneNameAt(int buildIndex) const;
    /// Build index of a scene name, or -1.
    int BuildIndexOf(const std::string& name) const;

    /// Loads at once. Called inside a frame, the new scene is built at once and
    /// activated at the frame's end. False when the scene is unknown or its data is bad.
    bool LoadScene(const std::string& name, bool single = true);
    bool LoadScene(int buildIndex, bool single = true);
    /// Loads over the next frames; null (error logged) when no such scene is in the build list.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, bool single = true);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, bool single = true);
    /// Loads scene JSON given as text (tests and tools); `name` names it in errors.
    bool LoadSceneFromString(std::string_view json, const std::string& name, bool single = true);
    /// Destroys the objects of a loaded scene (at the end of the frame).
    bool UnloadScene(int sceneId);

    Scene GetActiveScene() const;
    const std::vector<Scene>& LoadedScenes() const { return loaded; }
    /// A loaded scene by name, or an invalid scene.
    Scene GetSceneByName(const std::string& name) const;
    /// Root objects of a loaded scene, in scene order.
    std::vector<GameObject*> GetRootGameObjects(const Scene& scene) const;
    /// Errors of the last load that failed (cleared by the next successful one).
    const std::vector<LoadError>& LastErrors() const { return lastErrors; }

    /// Raised after a scene is activated, once its objects are awake and enabled.
    Event<const Scene&> onSceneLoaded;

    void OnInput(Engine&) override;
    void OnFrameEnd(Engine&) override;

private:
    std::shared_ptr<AsyncOperation> Begin(const std::string& name, int buildIndex, bool single);
    void Advance(AsyncOperation& op);
    bool Activate(AsyncOperation& op);
    void Finish(AsyncOperation& op);
    void Fail(AsyncOperation& op, std::vector<LoadError> errors);
    bool RunNow(const std::shared_ptr<AsyncOperation>& op);

    Engine& engine;
    AssetDatabase& assets;
    std::vector<std::string> buildList;
    std::vector<Scene> loaded;
    std::vector<std::shared_ptr<AsyncOperation>> queue;
    std::vector<LoadError> lastErrors;
    int activeId = 0;
    int nextSceneId = 1;
    bool inFrame = false;
};

}  // namespace engine
