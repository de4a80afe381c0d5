#pragma once
// Game-facing access to the assets below assets/Resources ("Audios/按钮音效", "Items").
#include <memory>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"

namespace engine {

class Resources {
public:
    /// The asset at `path` below Resources/ if it is a T; null when missing or of another type.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(AssetDatabase::Current().LoadResource(path));
    }
    /// Forgets loaded assets that nothing holds any more (a level change calls it).
    static size_t UnloadUnusedAssets() { return AssetDatabase::Current().UnloadUnused(); }
    /// Every T below Resources/<folder>, sub-folders included, ordered by path.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : AssetDatabase::Current().LoadAllResources(folder))
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
        return out;
    }
};

}  // namespace engine
