#pragma once
// What a prefab asset holds: the template's JSON and the database it came from.
#include <cstdint>
#include <memory>
#include <string>

#include "Json.h"

namespace engine {
class AssetDatabase;
}
namespace engine::data {
struct ScenePlan;
}

namespace engine::detail {

struct PrefabData {
    data::Json root;
    std::string file;       // below the assets folder, with extension
    std::string assetPath;  // as referenced ("prefabs/Coin")
    AssetDatabase* db = nullptr;
    std::weak_ptr<void> dbAlive;
    // The template planned once and built again for each copy (planning reads the whole
    // template and the templates it holds); dropped when the database forgets its assets.
    std::shared_ptr<data::ScenePlan> plan;
    uint64_t planGeneration = 0;
    bool planInUse = false;
};

}  // namespace engine::detail
