#pragma once
// The animator parameters the game's characters are driven by, set by name at run time.
// Every character shares them, so `vantor --validate` checks each controller carries them.
#include "engine/anim/AnimatorController.h"

namespace VantorGame::Core {

struct AnimatorParameters {
    /// Walking speed along the character's forward axis.
    static constexpr const char* ForwardSpeed = "forwardSpeed";
    /// The spy crouches behind cover.
    static constexpr const char* Cover = "Cover";
    /// Side-to-side blend while in cover.
    static constexpr const char* CoverBlend = "H";
    static constexpr const char* Attack = "attack";
    static constexpr const char* StopAttack = "stopAttack";
    static constexpr const char* Die = "die";
    /// The shop's model shows a newly chosen skin off.
    static constexpr const char* Dance = "Dance";
};

struct NamedParameter {
    const char* name;
    engine::AnimatorControllerParameterType type;
};

/// Each parameter above with the type the code sets it as.
inline constexpr NamedParameter kCharacterParameters[] = {
    {AnimatorParameters::ForwardSpeed, engine::AnimatorControllerParameterType::Float},
    {AnimatorParameters::Cover, engine::AnimatorControllerParameterType::Bool},
    {AnimatorParameters::CoverBlend, engine::AnimatorControllerParameterType::Float},
    {AnimatorParameters::Attack, engine::AnimatorControllerParameterType::Trigger},
    {AnimatorParameters::StopAttack, engine::AnimatorControllerParameterType::Trigger},
    {AnimatorParameters::Die, engine::AnimatorControllerParameterType::Trigger},
    {AnimatorParameters::Dance, engine::AnimatorControllerParameterType::Trigger},
};

}  // namespace VantorGame::Core
