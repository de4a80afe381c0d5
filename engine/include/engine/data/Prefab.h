#pragma once
// An object template read from a prefab file ({"type": "Prefab", "root": OBJECT}).
// Each Instantiate builds a fresh copy of the tree; references inside the template
// point at the copy's own objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/data/DataFiles.h"
#include "engine/core/Math.h"
#include "engine/data/LoadError.h"

namespace engine {

class AssetDatabase;
class Engine;
class GameObject;
class Transform;

namespace detail {
struct PrefabData;
}

class Prefab : public Asset {
public:
    Prefab();
    ~Prefab() override;

    /// Builds a copy under `parent` (or at the root), named "<root name>(Clone)"; its
    /// components are awoken once the whole copy exists. Null (errors logged) when the
    /// template does not build.
    GameObject* Instantiate(Engine& engine, Transform* parent = nullptr) const;
    GameObject* Instantiate(Engine& engine, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) const;
    /// Builds without awaking and destroys again, collecting every problem of the template.
    /// `checks` see the built tree before it goes.
    std::vector<LoadError> Check(Engine& engine, const std::vector<ObjectCheck>& checks = {}) const;

    /// Loads every asset the template names (pictures, meshes, clips, the templates it holds
    /// and theirs) and makes the plan its copies are built from, so that its first
    /// Instantiate reads no file and plans nothing. Problems are left for Instantiate to
    /// report. Returns how many assets are loaded.
    size_t Preload() const;

    /// Whether any object of the template, prefab instances in it included, carries a
    /// component registered as `componentType` ("VantorGame.Combat.EnemyVision").
    bool Holds(const std::string& componentType) const;
    /// The name of the template's root object.
    std::string RootName() const;
    /// File below the assets folder ("prefabs/Coin.json").
    const std::string& File() const;

    /// Used by the asset database when it reads the file.
    std::shared_ptr<detail::PrefabData> data;
};

/// Shorthands acting on Engine::Current().
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
