/*
 * Builds and tears down a game test's world around an asset database. Both constructors go through
 * Build, which fills the registries, makes the database current and installs a recording analytics
 * provider before the World gets its subsystems. Asset writes land below the database's root.
 */
#include "GameWorld.h"

#include <fstream>

#include "engine/Setup.h"
#include "engine/data/SceneManager.h"
#include "engine/services/Services.h"

namespace engine::testing {

GameWorld::GameWorld(void (*registerTypes)(ComponentRegistry&, AssetRegistry&), float dt) {
    Build(registerTypes, folder.path.string(), dt, true);
}

GameWorld::GameWorld(void (*registerTypes)(ComponentRegistry&, AssetRegistry&), const std::string& assetsRoot,
                     float dt) {
    Build(registerTypes, assetsRoot, dt, false);
}

void GameWorld::Build(void (*registerTypes)(ComponentRegistry&, AssetRegistry&), const std::string& rootDir, float dt,
                      bool writeBuildList) {
    registerTypes(components, assetTypes);
    database = std::make_unique<AssetDatabase>(rootDir, &components, &assetTypes);
    UseAssetsRoot(*database, rootDir);
    database->MakeCurrent();
    auto rec = std::make_unique<RecordingAnalyticsProvider>();
    // Ownership moves to Services below, so this raw pointer is valid only while Services holds
    // the provider.
    recorder = rec.get();
    Services::Reset();
    Services::SetAnalytics(std::move(rec));
    // w is still null here, so this only writes an empty list; the subsystems are added
    // afterwards.
    if (writeBuildList) WriteBuildList({});
    w = std::make_unique<World>(dt);
    SubsystemOptions options;
    options.assets = database.get();
    AddStandardSubsystems(w->engine(), std::move(options));
}

GameWorld::~GameWorld() {
    // The world goes first because its subsystems were given a raw pointer to the database.
    w.reset();
    Services::Reset();
    database.reset();
    AssetDatabase::Global().MakeCurrent();
}

void GameWorld::WriteAsset(const std::string& relativePath, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(database->Root()) / relativePath;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

void GameWorld::WriteBuildList(const std::vector<std::string>& scenes) {
    std::string json = "{\"scenes\": [";
    // Scenes A and B give {"scenes": ["A", "B"]}.
    for (size_t i = 0; i < scenes.size(); ++i) json += (i ? ", \"" : "\"") + scenes[i] + "\"";
    json += "]}";
    WriteAsset("build.json", json);
    if (w)
        if (auto* sm = w->engine().GetSubsystem<SceneManager>()) sm->ReadBuildList();
}

}  // namespace engine::testing
