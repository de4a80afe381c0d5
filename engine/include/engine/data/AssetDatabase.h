#pragma once
// Typed assets read from files below the assets folder, each loaded once and shared.
// An asset path has no extension: "Items/Pistol 1" names Resources/Items/Pistol 1.json
// when that file exists, else Items/Pistol 1.json below the assets folder.
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/data/LoadError.h"

namespace engine {

class AssetRegistry;
class ComponentRegistry;
class Prefab;

class AssetDatabase {
public:
    /// Builds an asset from a non-JSON file (an audio clip, a texture); on failure
    /// returns null and says why in `error`.
    using FileLoader = std::function<std::shared_ptr<Asset>(const std::string& fullPath, std::string& error)>;

    /// A database over `root`, creating components and assets from the given registries
    /// (the process-wide ones when null).
    explicit AssetDatabase(std::string root = {}, ComponentRegistry* components = nullptr,
                           AssetRegistry* assetTypes = nullptr);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    /// The process-wide database (Resources reads it unless another is made current).
    static AssetDatabase& Global();
    /// The database Resources and the scene manager use by default.
    static AssetDatabase& Current();
    void MakeCurrent();

    /// Changes the assets folder; forgets every loaded asset.
    void SetRoot(std::string root);
    const std::string& Root() const { return root; }
    void SetRegistries(ComponentRegistry& components, AssetRegistry& assetTypes);
    ComponentRegistry& Components() const { return *components; }
    AssetRegistry& AssetTypes() const { return *assetTypes; }

    /// Files with this extension (".wav") become assets through `loader`.
    void RegisterFileType(const std::string& extension, FileLoader loader);
    std::vector<std::string> FileTypes() const;

    /// The asset at `path` (below Resources/, else below the root), loaded on first use.
    /// Null when missing or broken. A broken file's problems go to `errors` when given,
    /// else to the log (once); a missing file adds no error, callers say what they wanted.
    std::shared_ptr<Asset> Load(const std::string& path, std::vector<LoadError>* errors = nullptr);
    /// Like Load, looking only below Resources/.
    std::shared_ptr<Asset> LoadResource(const std::string& path, std::vector<LoadError>* errors = nullptr);
    /// Every asset below Resources/<folder> (sub-folders included), ordered by path.
    std::vector<std::shared_ptr<Asset>> LoadAllResources(const std::string& folder,
                                                         std::vector<LoadError>* errors = nullptr);
    /// The asset in one file, given with its extension relative to the root.
    std::shared_ptr<Asset> LoadFile(const std::string& relativeFile, std::vector<LoadError>* errors = nullptr);
    /// A prefab asset; null (with an error) when missing or of another type.
    std::shared_ptr<Prefab> LoadPrefab(const std::string& path, std::vector<LoadError>* errors = nullptr);

    /// True (with the reason in `why`) when an asset path or file leaves the assets folder:
    /// absolute, climbing out with "..", or through a symbolic link. Such paths load nothing.
    bool RefusesPath(const std::string& path, std::string* why = nullptr) const;

    /// The "type" its file gave a loaded asset (empty for assets not loaded here).
    std::string TypeNameOf(const Asset& asset) const;
    /// Forgets every loaded asset (those still held elsewhere stay valid).
    void Clear();
    /// Forgets the loaded assets nothing else holds; returns how many were dropped.
    size_t UnloadUnused();
    /// Changes whenever loaded assets are forgotten (Clear, UnloadUnused, SetRoot), so that
    /// what was worked out from them is worked out again.
    uint64_t Generation() const { return generation; }

    /// Liveness token: prefabs hold it weakly so they notice a destroyed database.
    std::weak_ptr<void> Token() const { return token; }

private:
    struct Entry {
        std::shared_ptr<Asset> asset;
        std::string typeName;
        std::vector<LoadError> errors;
        bool reported = false;
    };
    /// File below the root for an asset path, or empty.
    std::string Resolve(const std::string& path, bool resourcesOnly) const;
    std::shared_ptr<Asset> LoadKey(const std::string& relativeFile, std::vector<LoadError>* errors);
    std::shared_ptr<Asset> ReadAsset(const std::string& relativeFile, Entry& entry);
    void Report(Entry& entry, std::vector<LoadError>* errors);

    std::string root;
    ComponentRegistry* components;
    AssetRegistry* assetTypes;
    std::map<std::string, FileLoader> fileTypes;
    std::map<std::string, Entry> cache;              // by file below the root
    std::map<std::string, std::string> resolved;     // request -> file, both modes
    struct Verdict {
        bool refused;
        std::string why;
    };
    mutable std::unordered_map<std::string, Verdict> verdicts;  // RefusesPath's answers by path
    std::shared_ptr<int> token = std::make_shared<int>(0);
    uint64_t generation = 1;
};

}  // namespace engine
