#pragma once
// Named off-screen pictures: a camera with a targetTexture draws into one, a UI raw
// image shows one, a screen capture can be copied into one. The engine keeps the
// names and sizes; the renderer backs each with a GPU texture.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct RenderTexture {
    std::string name;
    int width = 0;
    int height = 0;
    /// Bumped each time the renderer writes new content.
    uint64_t contentVersion = 0;
};

class RenderTextureRegistry {
public:
    /// The texture of that name, created or resized to the size asked for.
    RenderTexture& Request(const std::string& name, int width, int height);
    /// The texture of that name, or null.
    RenderTexture* Find(const std::string& name);
    const RenderTexture* Find(const std::string& name) const;
    void Remove(const std::string& name);
    std::vector<std::string> Names() const;

private:
    std::map<std::string, RenderTexture> textures;
};

}  // namespace engine
