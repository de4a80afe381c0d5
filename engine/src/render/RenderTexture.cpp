/*
 * Keeps render textures by name, as size and version records. Request creates or resizes an entry,
 * while Find only looks one up and returns null for an unknown name.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture& RenderTextureRegistry::Request(const std::string& name, int width, int height) {
    // Creates the entry on first use; a repeated request updates its size and leaves its
    // contentVersion alone.
    RenderTexture& t = textures[name];
    t.name = name;
    t.width = std::max(1, width);
    t.height = std::max(1, height);
    return t;
}

RenderTexture* RenderTextureRegistry::Find(const std::string& name) {
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : &it->second;
}

const RenderTexture* RenderTextureRegistry::Find(const std::string& name) const {
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : &it->second;
}

void RenderTextureRegistry::Remove(const std::string& name) { textures.erase(name); }

std::vector<std::string> RenderTextureRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, t] : textures) out.push_back(name);
    return out;
}

}  // namespace engine
