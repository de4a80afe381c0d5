/*
 * Finds, reads and caches assets below a root folder. A path without extension goes through
 * Resolve to a file relative to the root, and that file name is the cache key, so different
 * spellings of a path share one asset. LoadKey returns the cached entry or lets ReadAsset fill a
 * new one, and Report passes its errors to the caller's list or to the log. Failed files stay
 * cached as well. Changing the root or the registries clears everything, because the cached
 * results depend on them.
 */
#include "engine/data/AssetDatabase.h"

#include <algorithm>
#include <filesystem>

#include "engine/data/AssetPath.h"

#include "FieldReader.h"
#include "Json.h"
#include "PrefabData.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Prefab.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

AssetDatabase* currentDatabase = nullptr;

std::string Normalise(const std::string& path) {
    // Turns ".\Enemies\Orc/" into "Enemies/Orc".
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    while (p.starts_with("./")) p.erase(0, 2);
    while (p.starts_with("/")) p.erase(0, 1);
    while (p.ends_with("/")) p.pop_back();
    return p;
}

// Asset path of a file: no extension, and below Resources/ when it lives there.
std::string AssetPathOf(const std::string& relativeFile) {
    std::string p = relativeFile;
    size_t dot = p.rfind('.');
    size_t slash = p.rfind('/');
    // Only a dot after the last slash starts an extension, so the one in "v1.2/readme" is kept.
    // "Resources/Enemies/Orc.json" becomes "Enemies/Orc".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.erase(dot);
    if (p.starts_with("Resources/")) p.erase(0, 10);
    return p;
}

}  // namespace

AssetDatabase::AssetDatabase(std::string rootDir, ComponentRegistry* comps, AssetRegistry* types)
    : root(std::move(rootDir)),
      components(comps ? comps : &ComponentRegistry::Global()),
      assetTypes(types ? types : &AssetRegistry::Global()) {}

AssetDatabase::~AssetDatabase() {
    // Without this, Current would hand out a destroyed database.
    if (currentDatabase == this) currentDatabase = nullptr;
}

AssetDatabase& AssetDatabase::Global() {
    static AssetDatabase db(FindAssetsRoot());
    return db;
}

AssetDatabase& AssetDatabase::Current() { return currentDatabase ? *currentDatabase : Global(); }

void AssetDatabase::MakeCurrent() { currentDatabase = this; }

void AssetDatabase::SetRoot(std::string dir) {
    root = std::move(dir);
    Clear();
}

void AssetDatabase::SetRegistries(ComponentRegistry& comps, AssetRegistry& types) {
    components = &comps;
    assetTypes = &types;
    Clear();
}

void AssetDatabase::RegisterFileType(const std::string& extension, FileLoader loader) {
    std::string ext = extension.starts_with(".") ? extension : "." + extension;
    fileTypes[ext] = std::move(loader);
    // A new extension adds candidates to Resolve, so earlier answers, misses included, may no
    // longer hold.
    resolved.clear();
}

std::vector<std::string> AssetDatabase::FileTypes() const {
    std::vector<std::string> out;
    for (auto& [ext, l] : fileTypes) out.push_back(ext);
    return out;
}

void AssetDatabase::Clear() {
    ++generation;
    // Drops only the database's own references; assets still held elsewhere live on, and the next
    // load reads the file anew.
    cache.clear();
    resolved.clear();
    verdicts.clear();
}

size_t AssetDatabase::UnloadUnused() {
    ++generation;
    size_t dropped = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        // Broken files keep their entry so their problems are reported only once.
        if (it->second.asset && it->second.asset.use_count() == 1) {
            it = cache.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

bool AssetDatabase::RefusesPath(const std::string& path, std::string* why) const {
    // Every asset reference of every Instantiate asks this again; the answer walks the
    // folders on disk (symbolic links), so it is kept per path, as resolutions are.
    auto known = verdicts.find(path);
    if (known == verdicts.end()) {
        std::string p = path;
        // The path is judged with its leading slashes in place; Normalise strips them only
        // afterwards, in the callers.
        std::replace(p.begin(), p.end(), '\\', '/');
        std::string reason;
        // An empty path is not refused here. Resolve turns it into no file instead.
        const bool refused = !p.empty() && !PathInsideRoot(root, p, &reason);
        // The answer is kept until Clear, so links changed on disk in the meantime go unnoticed.
        known = verdicts.emplace(path, Verdict{refused, std::move(reason)}).first;
    }
    if (known->second.refused && why) *why = known->second.why;
    return known->second.refused;
}

std::string AssetDatabase::Resolve(const std::string& path, bool resourcesOnly) const {
    if (RefusesPath(path)) return {};
    std::string p = Normalise(path);
    if (p.empty()) return {};
    std::vector<std::string> candidates;
    // Order decides which file wins: Resources before the plain path, and JSON before the
    // registered file types. "UI/Hero" tries Resources/UI/Hero.json, then UI/Hero.json, then each
    // other extension in the same two places.
    candidates.push_back("Resources/" + p + ".json");
    if (!resourcesOnly) candidates.push_back(p + ".json");
    for (auto& [ext, loader] : fileTypes) {
        candidates.push_back("Resources/" + p + ext);
        if (!resourcesOnly) candidates.push_back(p + ext);
    }
    std::error_code ec;
    // Most candidates do not exist: one look at the file comes before the walk of its links.
    for (auto& c : candidates) {
        if (!fs::is_regular_file(fs::path(root) / c, ec)) continue;
        // Checked again with the extension added, since the file itself may be a link that leads
        // out of the root.
        auto file = PathInsideRoot(root, c);
        if (file && fs::is_regular_file(*file, ec)) return fs::path(c).lexically_normal().generic_string();
    }
    return {};
}

std::shared_ptr<Asset> AssetDatabase::Load(const std::string& path, std::vector<LoadError>* errors) {
    // The prefixes "A:" and "R:" keep the two kinds of lookup apart, because the same path can
    // resolve to a file outside Resources in one and to nothing in the other.
    auto it = resolved.find("A:" + path);
    // A miss is remembered as an empty string, so a file added later is not found until the
    // lookups are cleared.
    std::string file = it != resolved.end() ? it->second : (resolved["A:" + path] = Resolve(path, false));
    // A path that matches no file returns null without an error entry; reporting it is up to the
    // caller.
    return file.empty() ? nullptr : LoadKey(file, errors);
}

std::shared_ptr<Asset> AssetDatabase::LoadResource(const std::string& path, std::vector<LoadError>* errors) {
    auto it = resolved.find("R:" + path);
    std::string file = it != resolved.end() ? it->second : (resolved["R:" + path] = Resolve(path, true));
    return file.empty() ? nullptr : LoadKey(file, errors);
}

std::shared_ptr<Asset> AssetDatabase::LoadFile(const std::string& relativeFile, std::vector<LoadError>* errors) {
    std::error_code ec;
    std::string why;
    // Unlike a missing file, a refused path is reported with its reason.
    if (RefusesPath(relativeFile, &why)) {
        LoadError e{relativeFile, 0, 0, "", "", why};
        if (errors) errors->push_back(e);
        else Log::Error(e.ToString());
        return nullptr;
    }
    // The same normal form that Resolve returns, so both routes reach the same cache entry.
    std::string file = fs::path(Normalise(relativeFile)).lexically_normal().generic_string();
    if (!fs::is_regular_file(fs::path(root) / file, ec)) return nullptr;
    return LoadKey(file, errors);
}

std::vector<std::shared_ptr<Asset>> AssetDatabase::LoadAllResources(const std::string& folder,
                                                                    std::vector<LoadError>* errors) {
    std::vector<std::shared_ptr<Asset>> out;
    std::string rel = Normalise(folder);
    // An empty folder name means all of Resources and needs no check.
    if (!rel.empty() && RefusesPath("Resources/" + rel)) return out;
    fs::path dir = fs::path(root) / "Resources" / rel;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        if (ext != ".json" && !fileTypes.count(ext)) continue;
        files.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory iteration has no fixed order; sorting makes the result the same on every run.
    std::sort(files.begin(), files.end());
    for (auto& f : files)
        if (auto a = LoadKey(f, errors)) out.push_back(std::move(a));
    return out;
}

std::shared_ptr<Prefab> AssetDatabase::LoadPrefab(const std::string& path, std::vector<LoadError>* errors) {
    std::shared_ptr<Asset> a = Load(path, errors);
    // Load has already reported any error of the file itself.
    if (!a) return nullptr;
    auto prefab = std::dynamic_pointer_cast<Prefab>(a);
    if (!prefab) {
        LoadError e{"", 0, 0, "", "", "'" + path + "' is a " + TypeNameOf(*a) + ", not a Prefab"};
        if (errors) errors->push_back(e);
        else Log::Error(e.ToString());
    }
    return prefab;
}

std::string AssetDatabase::TypeNameOf(const Asset& asset) const {
    // Searches the cache by address, so an asset that was dropped or came from elsewhere gives an
    // empty name. For files read by a registered loader the name is the extension.
    for (auto& [file, e] : cache)
        if (e.asset.get() == &asset) return e.typeName;
    return {};
}

void AssetDatabase::Report(Entry& entry, std::vector<LoadError>* errors) {
    if (errors) {
        // A caller with a list gets the errors on every load, even when the entry is cached. The
        // log gets them only if the entry has not been reported before.
        errors->insert(errors->end(), entry.errors.begin(), entry.errors.end());
    } else if (!entry.reported) {
        for (auto& e : entry.errors) Log::Error(e.ToString());
    }
    entry.reported = true;
}

std::shared_ptr<Asset> AssetDatabase::LoadKey(const std::string& relativeFile, std::vector<LoadError>* errors) {
    auto it = cache.find(relativeFile);
    if (it != cache.end()) {
        Report(it->second, errors);
        return it->second.asset;
    }
    // The entry exists before the file is read, so a nested load of the same file finds it instead
    // of recursing without end.
    Entry& entry = cache[relativeFile];  // map nodes stay put while nested loads add more
    ReadAsset(relativeFile, entry);
    Report(entry, errors);
    return entry.asset;
}

std::shared_ptr<Asset> AssetDatabase::ReadAsset(const std::string& relativeFile, Entry& entry) {
    std::string full = (fs::path(root) / relativeFile).string();
    std::string ext = fs::path(relativeFile).extension().string();
    // Records one error for the whole file and leaves the entry without an asset, which stops
    // later loads from reading the file again.
    auto fail = [&](std::string message) {
        entry.errors.push_back({relativeFile, 0, 0, "", "", std::move(message)});
        entry.asset = nullptr;
        return nullptr;
    };
    // Files other than JSON go to the loader registered for their extension, which gets the full
    // path and may explain a failure.
    if (ext != ".json") {
        auto loader = fileTypes.find(ext);
        if (loader == fileTypes.end()) return fail("no loader for '" + ext + "' files");
        std::string why;
        std::shared_ptr<Asset> a = loader->second(full, why);
        if (!a) return fail(why.empty() ? "cannot be loaded" : why);
        a->path = AssetPathOf(relativeFile);
        a->name = fs::path(relativeFile).stem().string();
        entry.typeName = ext;
        entry.asset = a;
        a->OnLoaded();
        return a;
    }
    std::string text;
    if (!data::ReadTextFile(full, text)) return fail("cannot read the file");
    data::Json doc;
    // The parser writes its own errors into the entry, so no general message is added.
    if (!data::ParseJson(text, relativeFile, doc, entry.errors)) return nullptr;
    if (!doc.is_object()) return fail("an asset file holds an object with a \"type\"");
    auto type = doc.find("type");
    if (type == doc.end() || !type->is_string()) return fail("an asset file needs \"type\": a registered asset type");
    const std::string& typeName = type->get_ref<const std::string&>();
    std::shared_ptr<Asset> asset;
    if (typeName == "Prefab") {
        data::CheckKeys(doc, {"type", "name", "root"}, {relativeFile, 0, 0, "", "", ""}, entry.errors);
        auto rootObj = doc.find("root");
        if (rootObj == doc.end() || !rootObj->is_object()) return fail("a prefab needs \"root\": an object");
        auto prefab = std::make_shared<Prefab>();
        // The object tree is moved out and kept as JSON. Its contents are not interpreted here, so
        // mistakes inside it do not show up at this point.
        prefab->data->root = std::move(*rootObj);
        prefab->data->file = relativeFile;
        prefab->data->assetPath = AssetPathOf(relativeFile);
        prefab->data->db = this;
        prefab->data->dbAlive = token;
        asset = prefab;
    } else {
        asset = assetTypes->Create(typeName);
        if (!asset) return fail("unknown asset type '" + typeName + "'");
    }
    asset->path = AssetPathOf(relativeFile);
    // The file name is the default; a "name" in the document replaces it.
    asset->name = fs::path(relativeFile).stem().string();
    auto name = doc.find("name");
    if (name != doc.end()) {
        if (name->is_string()) asset->name = name->get<std::string>();
        else entry.errors.push_back({relativeFile, 0, 0, "", "name", "expected a string, got " + data::Describe(*name)});
    }
    entry.typeName = typeName;
    entry.asset = asset;  // visible to a nested load that comes back to this file
    // Other types describe their fields through Reflect, and the reader fills them from the
    // document. "type" and "name" are passed along because they are handled above and are not
    // fields of the asset.
    if (typeName != "Prefab") {
        data::ReadContext ctx{relativeFile, nullptr, nullptr, this, &entry.errors};
        data::FieldReader reader(ctx);
        reader.Read(doc, typeName, [&asset](Reflector& r) { asset->Reflect(r); }, {"type", "name"});
    }
    // A single error, even a wrong type for "name", rejects the whole asset, so callers do not
    // receive a half-read one from this load.
    if (!entry.errors.empty()) {
        entry.asset = nullptr;
        return nullptr;
    }
    // Runs last, when path, name and fields are all set.
    asset->OnLoaded();
    return asset;
}

}  // namespace engine
