#include "engine/audio/AudioClip.h"

#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetPath.h"

namespace fs = std::filesystem;

namespace engine {

bool AudioClip::LoadAudioData() {
    AudioSystem* system = AudioSystem::Current();
    return system && system->Prepare(*this) != 0;
}

namespace {

// Files already found, by root and resource path. Checking that a name stays inside the
// folder walks every part of the path on disk (tens of microseconds a clip), and every
// fresh engine's music asks again for the same clips.
struct ResolvedClips {
    std::mutex lock;
    std::unordered_map<std::string, fs::path> files;
};
ResolvedClips& Resolved() {
    static ResolvedClips cache;
    return cache;
}

}  // namespace

std::optional<fs::path> AudioClip::Resolve(const fs::path& resourcesRoot, const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    const std::string key = resourcesRoot.string() + '\0' + path;
    ResolvedClips& cache = Resolved();
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        auto it = cache.files.find(key);
        // Still a plain file (not since replaced by a link that could lead out): the answer stands.
        if (it != cache.files.end()) {
            if (fs::symlink_status(it->second, ec).type() == fs::file_type::regular) return it->second;
            cache.files.erase(it);
        }
    }
    auto found = ResolveOnDisk(resourcesRoot, path);
    if (found) {
        std::lock_guard<std::mutex> hold(cache.lock);
        cache.files[key] = *found;
    }
    return found;
}

std::optional<fs::path> AudioClip::ResolveOnDisk(const fs::path& resourcesRoot, const std::string& path) {
    std::error_code ec;
    for (const char* ext : kExtensions) {
        // Most extensions tried find no file: one look at it comes before the walk of its links.
        if (!fs::is_regular_file(resourcesRoot / (path + ext), ec)) continue;
        // Clip names come from data: a name that leads out of the folder finds nothing.
        auto candidate = PathInsideRoot(resourcesRoot, path + ext);
        if (candidate && fs::is_regular_file(*candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::shared_ptr<AudioClip> AudioClip::Load(const fs::path& resourcesRoot, const std::string& path) {
    auto file = Resolve(resourcesRoot, path);
    if (!file) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->name = fs::path(path).filename().string();
    clip->file = file->string();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file, const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->file = file;
    clip->name = name.empty() ? fs::path(file).stem().string() : name;
    clip->path = clip->name;
    return clip;
}

}  // namespace engine
