#pragma once
// Asset types by the name their files give in "type" ("AnimatorController",
// "VantorGame.Inventories.WeaponConfig"). Modules register with an explicit call.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AssetRegistry {
public:
    using Factory = std::function<std::shared_ptr<Asset>()>;

    template <class T>
    void Register(const std::string& name) {
        entries[name] = Entry{[] { return std::shared_ptr<Asset>(std::make_shared<T>()); }, &typeid(T)};
    }
    bool Has(const std::string& name) const { return entries.count(name) != 0; }
    /// A new asset of the named type; null when unknown.
    std::shared_ptr<Asset> Create(const std::string& name) const {
        auto it = entries.find(name);
        return it == entries.end() ? nullptr : it->second.factory();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [n, e] : entries) out.push_back(n);
        return out;
    }

    /// The process-wide registry that the asset loader uses.
    static AssetRegistry& Global() {
        static AssetRegistry registry;
        return registry;
    }

private:
    struct Entry {
        Factory factory;
        const std::type_info* type;
    };
    std::map<std::string, Entry> entries;
};

}  // namespace engine
