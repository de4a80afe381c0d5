#pragma once
// Puts a whole engine together: every engine type registered, the file types the
// asset folder holds, and the standard subsystems in frame order. The app and the
// game's scenario tests build their engines through these.
#include <memory>
#include <string>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class AssetDatabase;
class AssetRegistry;
class ComponentRegistry;
class Engine;

/// Registers every engine component and asset type (core, physics, navigation,
/// animation, UI, audio, rendering).
void RegisterEngineTypes(ComponentRegistry& components, AssetRegistry& assets);

/// Points the asset database, pictures, sounds and settings at an assets folder and
/// registers the picture and sound file types.
void UseAssetsRoot(AssetDatabase& database, const std::string& root);

struct SubsystemOptions {
    /// Mixer for the audio system; null means the null backend.
    std::unique_ptr<IAudioBackend> audio;
    /// Database the scene manager loads from; null means AssetDatabase::Current().
    AssetDatabase* assets = nullptr;
};

/// Adds the UI event system, scene manager, physics, navigation, services, animation,
/// tweens and audio, in the order their frame hooks must run.
void AddStandardSubsystems(Engine& engine, SubsystemOptions options = {});

}  // namespace engine
