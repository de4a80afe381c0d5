/*
 * Gives each existing file a fresh handle with unknown length, so clips count as loaded without
 * being decoded.
 */
#include "engine/audio/NullAudioBackend.h"

#include <filesystem>
#include <system_error>

namespace engine {

AudioClipInfo NullAudioBackend::LoadClip(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {0, -1, "no such file"};
    return {nextClip++, -1, {}};
}

}  // namespace engine
