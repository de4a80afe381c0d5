/*
 * Fills the global layer names from layers.json under the given root. Names go back to the
 * defaults first, then each entry is checked and applied on its own, so a bad one is reported
 * while the good ones still take effect.
 */
#include <filesystem>

#include "Json.h"
#include "engine/core/Layers.h"
#include "engine/data/DataFiles.h"

namespace engine {

bool LoadLayerTable(const std::string& root, std::vector<LoadError>& errors) {
    const std::string file = "layers.json";
    std::string text;
    Layers::ResetToDefaults();
    // A file that cannot be read counts as success and leaves the defaults in place.
    if (!data::ReadTextFile((std::filesystem::path(root) / file).string(), text)) return true;
    // The caller's list may already hold errors; only those added from here on decide the result.
    size_t before = errors.size();
    data::Json doc;
    if (!data::ParseJson(text, file, doc, errors)) return false;
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object()) {
        errors.push_back({file, 0, 0, "", "layers", "expected {\"layers\": {\"8\": \"Name\", ...}}"});
        return false;
    }
    data::CheckKeys(doc, {"layers"}, {file, 0, 0, "", "", ""}, errors);
    for (auto& [key, value] : doc["layers"].items()) {
        int layer = -1;
        try {
            size_t used = 0;
            layer = std::stoi(key, &used);
            // stoi stops at the first non-digit: "8x" gives 8 with used 1 of 2 characters, so it
            // is refused. Text without a number, or one too big for int, throws instead.
            if (used != key.size()) layer = -1;
        } catch (...) {
            layer = -1;
        }
        if (layer < 0 || layer > 31) {
            errors.push_back({file, 0, 0, "", "layers." + key, "a layer number is 0..31"});
            continue;
        }
        if (!value.is_string()) {
            errors.push_back({file, 0, 0, "", "layers." + key, "expected a name, got " + data::Describe(value)});
            continue;
        }
        int existing = Layers::NameToLayer(value.get<std::string>());
        // Giving a layer the name it already has is fine.
        if (existing >= 0 && existing != layer) {
            errors.push_back({file, 0, 0, "", "layers." + key,
                              "name '" + value.get<std::string>() + "' is already layer " + std::to_string(existing)});
            continue;
        }
        Layers::SetName(layer, value.get<std::string>());
    }
    return errors.size() == before;
}

}  // namespace engine
