/*
 * Ties the animation assets and components to the names that data uses for them, in two separate
 * registries.
 */
#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ArmIK.h"
#include "engine/anim/CameraBrain.h"
#include "engine/anim/ImpulseListener.h"
#include "engine/anim/ImpulseSource.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Each string is a key in its own right: renaming a C++ class must leave it alone, or data that
// uses the old name no longer finds its type.
void RegisterAnimAssets(AssetRegistry& registry) {
    registry.Register<AnimationClip>("AnimationClip");
    registry.Register<AnimatorController>("AnimatorController");
    registry.Register<AnimatorOverrideController>("AnimatorOverrideController");
    registry.Register<TimelineAsset>("TimelineAsset");
}

// A new animation component needs a line here before data can name it; its asset types belong in
// the function above.
void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<LegacyAnimation>("LegacyAnimation");
    registry.Register<PlayableDirector>("PlayableDirector");
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraBrain>("CameraBrain");
    registry.Register<ImpulseSource>("ImpulseSource");
    registry.Register<ImpulseListener>("ImpulseListener");
    registry.Register<ArmIK>("ArmIK");
}

}  // namespace engine
