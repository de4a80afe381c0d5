#pragma once
// Fixture for game tests that load data: a World with every standard subsystem, its
// own registries (engine and game types) and an asset database over a folder the test
// fills, made current for Resources and the scene manager.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "World.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/data/AssetDatabase.h"
#include "engine/services/RecordingProviders.h"

namespace engine::testing {

class GameWorld {
public:
    /// `registerTypes` fills the registries (the game passes VantorGame::RegisterAll).
    explicit GameWorld(void (*registerTypes)(ComponentRegistry&, AssetRegistry&), float dt = 0.02f);
    /// Over an existing assets folder (the shipped one, for scenario tests); nothing is written.
    GameWorld(void (*registerTypes)(ComponentRegistry&, AssetRegistry&), const std::string& assetsRoot,
              float dt = 0.02f);
    ~GameWorld();

    /// Writes a file below the assets folder (folders are created).
    void WriteAsset(const std::string& relativePath, const std::string& text);
    /// Writes build.json listing these scenes, then has the scene manager re-read it.
    void WriteBuildList(const std::vector<std::string>& scenes);

    World& world() { return *w; }
    Engine& engine() { return w->engine(); }
    Engine* operator->() { return &w->engine(); }
    LogCapture& log() { return w->log(); }
    void Step(int n = 1) { w->Step(n); }
    AssetDatabase& assets() { return *database; }
    const std::string& root() const { return database->Root(); }
    /// Analytics calls made through the services layer during the test.
    RecordingAnalyticsProvider& analytics() { return *recorder; }
    /// The data folder of this world (saves, preferences): a scratch one, so no test
    /// reads or writes the player's real saves.
    const std::filesystem::path& DataFolder() const { return data.dir; }

private:
    void Build(void (*registerTypes)(ComponentRegistry&, AssetRegistry&), const std::string& root, float dt,
               bool writeBuildList);

    ScopedDataDir data;
    TempFolder folder;
    ComponentRegistry components;
    AssetRegistry assetTypes;
    std::unique_ptr<AssetDatabase> database;
    RecordingAnalyticsProvider* recorder = nullptr;
    std::unique_ptr<World> w;
};

}  // namespace engine::testing
