#pragma once
// What a prefab asset holds: the template's JSON and the database it came from.
#include <memory>
#include <string>

#include "Json.h"

namespace engine {
class AssetDatabase;
}

namespace engine::detail {

struct PrefabData {
    data::Json root;
    std::string file;       // below the assets folder, with extension
    std::string assetPath;  // as referenced ("prefabs/Coin")
    AssetDatabase* db = nullptr;
    std::weak_ptr<void> dbAlive;
};

}  // namespace engine::detail
