#pragma once
// A whole engine with every game type registered and null backends, over an assets
// folder, built fresh for each input so one input never leaks into the next.
#include <memory>
#include <string>

#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"

namespace vantor::fuzz {

class FuzzWorld {
public:
    explicit FuzzWorld(const std::string& assetsRoot);
    ~FuzzWorld();
    engine::Engine& Engine() { return *eng; }
    engine::AssetDatabase& Assets() { return *database; }
    /// A few frames of 1/60 s, so the loaded objects wake, start and update.
    void Frames(int n);

private:
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    std::unique_ptr<engine::AssetDatabase> database;
    std::unique_ptr<engine::Engine> eng;
};

/// The shipped assets folder: $VANTOR_ASSETS, else the source tree's.
std::string ShippedAssets();

}  // namespace vantor::fuzz
