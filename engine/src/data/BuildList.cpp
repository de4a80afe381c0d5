/*
 * Loads the scene names of a build and keeps their order in the file. Entries are checked one by
 * one, so a bad one does not hide the faults of those after it. A refused entry is left out and
 * later names move down, so after a false result a position in the list may differ from the one in
 * the file.
 */
#include "BuildList.h"

#include <algorithm>
#include <filesystem>

#include "Json.h"
#include "engine/data/AssetPath.h"

namespace engine::data {

bool ReadBuildList(const std::string& root, std::vector<std::string>& names, std::vector<LoadError>& errors) {
    names.clear();
    const std::string file = "build.json";
    std::string text;
    if (!ReadTextFile((std::filesystem::path(root) / file).string(), text)) return true;
    size_t before = errors.size();
    Json doc;
    if (!ParseJson(text, file, doc, errors)) return false;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        errors.push_back({file, 0, 0, "", "scenes", "expected {\"scenes\": [\"Name\", ...]}"});
        return false;
    }
    CheckKeys(doc, {"scenes"}, {file, 0, 0, "", "", ""}, errors);
    const Json& scenes = doc["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        std::string field = "scenes[" + std::to_string(i) + "]";
        if (!scenes[i].is_string()) {
            errors.push_back({file, 0, 0, "", field, "expected a scene name, got " + Describe(scenes[i])});
            continue;
        }
        std::string name = scenes[i].get<std::string>();
        std::string why;
        // The first check is against the assets folder, the second against scenes itself: "../x"
        // gives scenes/../x.json, which is still inside the assets folder but outside scenes.
        if (name.empty() || !PathInsideRoot(root, "scenes/" + name + ".json", &why) ||
            !PathInsideRoot(std::filesystem::path(root) / "scenes", name + ".json", &why)) {
            errors.push_back({file, 0, 0, "", field,
                              "scene name refused: " + (name.empty() ? std::string("the name is empty") : why)});
            continue;
        }
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            errors.push_back({file, 0, 0, "", field, "scene '" + name + "' is listed twice"});
            continue;
        }
        names.push_back(std::move(name));
    }
    // The caller's list may already hold errors, so the sizes are compared.
    return errors.size() == before;
}

}  // namespace engine::data
