/*
 * Fills the two process-wide registries, components first and then assets, by calling the
 * registration function of each area. Nothing is registered here directly, so a new area needs its
 * own call in the matching half. Rendering, audio and physics add components but have no asset
 * call.
 */
#include "Registration.h"

#include "VantorGame.h"
#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRegistration.h"

namespace vantor {

void RegisterAllTypes() {
    engine::ComponentRegistry& components = engine::ComponentRegistry::Global();
    VantorGame::RegisterComponents(components);  // the engine core's types too
    engine::RegisterRenderComponents(components);
    engine::RegisterUiComponents(components);
    engine::RegisterAnimComponents(components);
    engine::RegisterAudioComponents(components);
    engine::RegisterPhysicsComponents(components);

    engine::AssetRegistry& assets = engine::AssetRegistry::Global();
    VantorGame::RegisterAssets(assets);
    engine::RegisterUiAssets(assets);
    engine::RegisterAnimAssets(assets);
}

}  // namespace vantor
