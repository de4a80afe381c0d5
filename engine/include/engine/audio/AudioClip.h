#pragma once
// A sound file below the resources folder ("Audios/按钮音效" is
// assets/Resources/Audios/按钮音效.wav or .ogg). The decoded data lives in the audio
// system's backend; the clip only names its file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    /// File extensions tried, in order, when resolving a resource path.
    static constexpr const char* kExtensions[] = {".wav", ".ogg"};

    /// The audio file; empty when none was found for the path.
    std::string file;

    /// Length in seconds once the data is loaded (or given); -1 when unknown.
    float length() const { return lengthSeconds; }
    void SetLength(float seconds) { lengthSeconds = seconds; }

    /// Decodes the clip in the current engine's audio system now rather than at first play.
    /// False (logged) when it cannot be decoded.
    bool LoadAudioData();

    /// The file a resource path names below `resourcesRoot`, trying each extension. A file
    /// found once is kept for the run and answered again while it is still a plain file.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& resourcesRoot,
                                                        const std::string& path);
    /// A clip for a resource path, or null when no file exists for it (nothing logged:
    /// callers decide whether a missing clip is an error).
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& resourcesRoot, const std::string& path);
    /// A clip for a file outside the resources folder (tests, tools).
    static std::shared_ptr<AudioClip> FromFile(const std::string& file, const std::string& name = "");

private:
    // Resolve without the kept answers: every extension looked at, the links walked.
    static std::optional<std::filesystem::path> ResolveOnDisk(const std::filesystem::path& resourcesRoot,
                                                              const std::string& path);
    float lengthSeconds = -1;
};

}  // namespace engine
