/*
 * Gives a test a running world in which the game's own prefabs can be built and stepped. The
 * constructor registers the game's types, opens the asset database and hands it to the engine's
 * subsystems; Spawn then loads a prefab from it and instantiates it. The current database, the
 * screen size and the input state are global, so the destructor puts them back, and two of these
 * should not be alive at once.
 */
#pragma once
// A world over the shipped assets folder with every standard subsystem and a portrait
// phone screen, for tests that build the HUD's real templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/VantorGame.h"
#include "World.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

namespace hudtest {

class ShippedHud {
public:
    ShippedHud() {
        VantorGame::RegisterAll(components, assetTypes);
        db = std::make_unique<engine::AssetDatabase>(std::string(VANTOR_SOURCE_DIR) + "/assets", &components, &assetTypes);
        engine::UseAssetsRoot(*db, db->Root());
        db->MakeCurrent();
        w = std::make_unique<engine::testing::World>();
        engine::SubsystemOptions options;
        options.assets = db.get();
        engine::AddStandardSubsystems(w->engine(), std::move(options));
        engine::Screen::SetSize(1080, 1920);
        engine::Input::Reset();
    }
    // The world goes before the database because its subsystems were given a pointer to it. The
    // global database becomes current again last.
    ~ShippedHud() {
        engine::Input::Reset();
        engine::Screen::SetSize(screenWidth, screenHeight);
        w.reset();
        db.reset();
        engine::AssetDatabase::Global().MakeCurrent();
    }

    engine::testing::World& world() const { return *w; }
    // The arrow reaches the engine itself, as in hud->BeginBatch(), while the dot reaches this
    // helper.
    engine::Engine* operator->() { return &w->engine(); }
    void Step(int n = 1) { w->Step(n); }
    engine::EventSystem* events() { return w->engine().GetSubsystem<engine::EventSystem>(); }

    /// Builds a shipped template ("prefabs/ui/HUD"); fails the test when it does not build.
    engine::GameObject* Spawn(const std::string& path, engine::Transform* parent = nullptr) {
        std::vector<engine::LoadError> errors;
        auto prefab = db->LoadPrefab(path, &errors);
        EXPECT_TRUE(prefab) << path << (errors.empty() ? "" : ": " + errors.front().ToString());
        // EXPECT_TRUE records the failure but lets the test run on, so the caller gets null here.
        if (!prefab) return nullptr;
        auto* go = prefab->Instantiate(w->engine(), parent);
        EXPECT_TRUE(go) << path;
        return go;
    }
    std::shared_ptr<engine::Prefab> Template(const std::string& path) { return db->LoadPrefab(path); }

private:
    // These initialisers run before the constructor body, so they hold the size from before
    // SetSize changes it.
    int screenWidth = engine::Screen::width(), screenHeight = engine::Screen::height();
    // Declared ahead of the database, which keeps their addresses, so they are destroyed after it.
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    std::unique_ptr<engine::AssetDatabase> db;
    std::unique_ptr<engine::testing::World> w;
};

}  // namespace hudtest
