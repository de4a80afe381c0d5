/*
 * Connects the engine's parts at startup: names types for the registries, points the asset loaders
 * at one folder and fills an Engine with subsystems. File handlers are registered on the database
 * passed to UseAssetsRoot, while the subsystems use the database in the options. When the options
 * hold none, the sound folder is derived from the current database instead.
 */
#include "engine/Setup.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/UiRegistration.h"

namespace engine {

void RegisterEngineTypes(ComponentRegistry& components, AssetRegistry& assets) {
    RegisterEngineComponents(components);
    RegisterPhysicsComponents(components);
    RegisterNavComponents(components);
    RegisterAnimComponents(components);
    RegisterAnimAssets(assets);
    RegisterUiComponents(components);
    RegisterUiAssets(assets);
    RegisterAudioComponents(components);
    RegisterRenderComponents(components);
}

// The database, Texture2D and Settings are each told the root separately, so a change of folder
// has to go through here to keep them in agreement.
void UseAssetsRoot(AssetDatabase& database, const std::string& root) {
    database.SetRoot(root);
    Texture2D::SetAssetRoot(root);
    Settings::SetAssetsDir(root);
    // The handler gets a full path, hence LoadFile and not Load, which takes a path below the
    // assets folder. Pixels are decoded at first use, so success here shows only that the
    // picture's size could be read.
    database.RegisterFileType(".png", [](const std::string& fullPath, std::string& error) -> std::shared_ptr<Asset> {
        auto texture = Texture2D::LoadFile(fullPath);
        if (!texture) {
            error = "not a readable picture";
            return nullptr;
        }
        return Sprite::Create(texture);
    });
    for (const char* ext : {".wav", ".ogg"}) {
        database.RegisterFileType(ext, [](const std::string& fullPath, std::string& error) -> std::shared_ptr<Asset> {
            auto clip = AudioClip::FromFile(fullPath);
            // A failed load sets the error and still falls through to return the null clip.
            if (!clip) error = "not a readable sound";
            return clip;
        });
    }
}

void AddStandardSubsystems(Engine& engine, SubsystemOptions options) {
    engine.AddSubsystem<EventSystem>();
    auto* scenes = engine.AddSubsystem<SceneManager>(engine, options.assets);
    engine.AddSubsystem<PhysicsWorld>();
    auto* nav = engine.AddSubsystem<NavigationSystem>();
    // The navmesh is built while the level loads, not by the first path query of play.
    scenes->onSceneLoaded.AddListener([nav](const Scene&) { nav->EnsureBuilt(); });
    engine.AddSubsystem<ServicesSystem>();
    engine.AddSubsystem<AnimationSystem>();
    engine.AddSubsystem<TweenSystem>();
    // With the root "assets" this gives "assets/Resources".
    std::string resources = (options.assets ? options.assets->Root() : AssetDatabase::Current().Root()) + "/Resources";
    engine.AddSubsystem<AudioSystem>(std::move(options.audio), resources);
}

}  // namespace engine
