#pragma once
// Animator controllers: parameters, states playing clips, transitions on parameter
// conditions (from a state or from any state "*"), and override controllers that swap
// clips of a base controller.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorControllerParameterType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Float", "Int", "Bool", "Trigger"}, 0};
        return info;
    }
};

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;
    void Reflect(Reflector& r);
};

/// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumNames<AnimatorConditionMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"}, 0};
        return info;
    }
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    void Reflect(Reflector& r);
};

struct AnimatorStateTransition {
    /// Source state name, or "*" for any state.
    std::string from;
    std::string to;
    /// All must hold; triggers they test are consumed when the transition is taken.
    std::vector<AnimatorCondition> conditions;
    /// When set, the transition also waits for the source state's normalized time.
    bool hasExitTime = false;
    float exitTime = 1;
    /// Cross-fade length in seconds (0 switches at once).
    float duration = 0;
    /// Whether an any-state transition may re-enter the state it would leave.
    bool canTransitionToSelf = false;
    void Reflect(Reflector& r);

    AnimatorStateTransition& When(AnimatorConditionMode mode, std::string parameter, float threshold = 0);
};

struct AnimatorState {
    std::string name;
    /// Name of a clip in the controller's clip list...
    std::string clip;
    /// ...or a clip asset (takes precedence when set).
    std::shared_ptr<AnimationClip> motion;
    float speed = 1;
    /// Float parameter multiplying the speed (empty: none).
    std::string speedParameter;
    void Reflect(Reflector& r);
};

class AnimatorController;

/// What an Animator plays: a controller, or an override of one.
class RuntimeAnimatorController : public Asset {
public:
    /// The state graph (parameters, states, transitions); null when unusable.
    virtual const AnimatorController* Graph() const = 0;
    /// The clip a state plays under this controller (null when it has none).
    virtual std::shared_ptr<AnimationClip> ClipFor(const AnimatorState& state) const = 0;
};

class AnimatorController : public RuntimeAnimatorController {
public:
    static constexpr const char* AnyState = "*";

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<InlineClip> clips;
    std::vector<AnimatorState> states;
    /// Entered on Rebind; the first state when empty.
    std::string defaultState;
    std::vector<AnimatorStateTransition> transitions;

    void Reflect(Reflector& r) override;
    void OnLoaded() override;

    const AnimatorController* Graph() const override { return this; }
    std::shared_ptr<AnimationClip> ClipFor(const AnimatorState& state) const override;

    // Building in code.
    AnimatorController& AddParameter(std::string name, AnimatorControllerParameterType type, float defaultValue = 0);
    /// Adds a clip to the clip list and returns it.
    std::shared_ptr<AnimationClip> AddClip(std::shared_ptr<AnimationClip> clip);
    /// Adds a state playing `clip` (added to the clip list when new) and returns it.
    AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> clip = nullptr, float speed = 1);
    AnimatorStateTransition& AddTransition(std::string from, std::string to, float duration = 0);
    AnimatorStateTransition& AddAnyStateTransition(std::string to, float duration = 0);

    /// Index of a state by name, or -1.
    int FindState(const std::string& name) const;
    int DefaultStateIndex() const;
    /// Clip of the clip list by name, or null.
    std::shared_ptr<AnimationClip> FindClip(const std::string& name) const;
    /// Checks names used by states and transitions; returns one line per problem.
    std::vector<std::string> Validate() const;
};

/// One clip replaced: by name of the base clip, with a clip of the own list or an asset.
struct AnimationClipOverride {
    std::string original;
    std::string clip;
    std::shared_ptr<AnimationClip> motion;
    void Reflect(Reflector& r);
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    /// The controller whose graph this one plays (kept so callers can go back to it).
    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;
    std::vector<InlineClip> clips;
    std::vector<AnimationClipOverride> overrides;

    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> base);

    void Reflect(Reflector& r) override;
    void OnLoaded() override;

    const AnimatorController* Graph() const override;
    std::shared_ptr<AnimationClip> ClipFor(const AnimatorState& state) const override;

    /// Replaces the base clip named `original` with `clip` (null removes the override).
    void SetOverride(const std::string& original, std::shared_ptr<AnimationClip> clip);
    /// The replacement for a base clip name, or null.
    std::shared_ptr<AnimationClip> GetOverride(const std::string& original) const;
    const std::shared_ptr<RuntimeAnimatorController>& BaseController() const { return runtimeAnimatorController; }
};

}  // namespace engine
