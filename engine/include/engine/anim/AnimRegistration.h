#pragma once
// Registers the animation area's asset and component types for the data loader.
namespace engine {

class AssetRegistry;
class ComponentRegistry;

/// "AnimationClip", "AnimatorController", "AnimatorOverrideController", "TimelineAsset".
void RegisterAnimAssets(AssetRegistry& registry);
/// "Animator", "LegacyAnimation", "PlayableDirector", "VirtualCamera", "CameraBrain",
/// "ImpulseSource", "ImpulseListener", "ArmIK".
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
