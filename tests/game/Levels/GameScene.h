#pragma once
// The game's types over the assets of tests/game/Levels/files (the marker prefab), and
// an engine with a scene manager that loads scenes given as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Levels/LevelPath.h"
#include "game/VantorGame.h"
#include "World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"

namespace gametest {

struct GameScene {
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    engine::AssetDatabase db{std::string(VANTOR_SOURCE_DIR) + "/tests/game/Levels/files", &components, &assetTypes};
    engine::testing::World w;  // after the database: its objects go first
    engine::SceneManager* scenes = nullptr;

    GameScene() {
        VantorGame::RegisterAll(components, assetTypes);
        db.MakeCurrent();
        scenes = w->AddSubsystem<engine::SceneManager>(w.engine(), &db);
        w->AddSubsystem<engine::AnimationSystem>();
    }
    void Load(const std::string& json) {
        ASSERT_TRUE(scenes->LoadSceneFromString(json, "scenes/Test.json"))
            << (scenes->LastErrors().empty() ? "" : scenes->LastErrors().front().ToString());
    }
    VantorGame::Levels::LevelPath* Path(const std::string& name) {
        return w->Find(name)->GetComponent<VantorGame::Levels::LevelPath>();
    }
    /// A path in code with waypoints at the given local positions.
    VantorGame::Levels::LevelPath* MakePath(const std::string& name, const engine::Vector3& at,
                                            const std::vector<engine::Vector3>& points) {
        auto* go = w.Create(name);
        go->transform()->SetPosition(at);
        for (size_t i = 0; i < points.size(); ++i)
            w.Create("WP" + std::to_string(i), go)->transform()->SetLocalPosition(points[i]);
        return go->AddComponent<VantorGame::Levels::LevelPath>();
    }
};

}  // namespace gametest
