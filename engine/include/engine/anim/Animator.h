#pragma once
// Plays an animator controller on its object: parameters, the current state and its
// clip time, transitions, animation events (bindable methods called by name on the
// object's components) and a pose of named float channels for the renderer.
// Advanced by the AnimationSystem in step 6 of the frame.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Normal", "UnscaledTime"}, 0};
        return info;
    }
};

/// A snapshot of a playing state.
struct AnimatorStateInfo {
    std::string name;
    /// Clip time over clip length; its whole part counts completed loops.
    float normalizedTime = 0;
    /// Clip length in seconds (1 for a state with no clip).
    float length = 1;
    bool loop = false;
    float speed = 1;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
public:
    std::shared_ptr<RuntimeAnimatorController> controller;
    /// Multiplies every state's speed.
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller; }
    /// Switches controller; the animator starts over in the default state with default parameters.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> value);

    // Parameters. Unknown names log one warning per name and are ignored.
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int32_t value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int32_t GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    /// Back to the default state at time 0, parameters to their defaults.
    void Rebind();
    /// Jumps to a state at once (normalizedTime into its clip).
    void Play(const std::string& stateName, float normalizedTime = 0);
    /// Play from the start (the data-bindable form).
    void PlayState(const std::string& stateName);
    /// Cross-fades into a state over `duration` seconds.
    void CrossFade(const std::string& stateName, float duration);

    const std::string& CurrentStateName() const;
    float normalizedTime() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    /// The state being faded into (empty name when not in a transition).
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const { return next.index >= 0; }
    /// The clip the current state plays (null when none).
    const AnimationClip* CurrentClip() const;

    /// Channel values sampled from the playing clips, blended during transitions.
    const std::map<std::string, float>& pose() const { return poseValues; }
    float GetPoseValue(const std::string& channel, float fallback = 0) const;

    /// Raised after each state change with the new state's name.
    Event<const std::string&> onStateEntered;

    /// Advances by `dt` seconds (the animation system passes scaled or unscaled time).
    void Advance(float dt);

private:
    struct Param {
        AnimatorControllerParameterType type;
        float f = 0;
        int32_t i = 0;
        bool b = false;
    };
    struct Playing {
        int index = -1;
        double time = 0;         // seconds into the clip, unbounded for loops
        bool fresh = true;       // events at exactly time 0 still due
    };
    struct PendingEvent {
        AnimationEvent event;  // a copy: a receiver may edit or drop the clip
        std::string clipName;
        double when;
        size_t order;
    };

    void Bind();
    Param* FindParam(const std::string& name, AnimatorControllerParameterType type, const char* op);
    const Param* FindParam(const std::string& name) const;
    float StateSpeed(int index) const;
    float ClipLength(int index) const;
    AnimatorStateInfo InfoOf(const Playing& p) const;
    void AdvanceState(Playing& p, float dt, std::vector<PendingEvent>& out);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    const AnimatorStateTransition* FindTransition() const;
    void TakeTransition(const AnimatorStateTransition& t);
    void Enter(int index, float normalized, float fade);
    void SamplePose();
    void Dispatch(std::vector<PendingEvent>& events);

    const RuntimeAnimatorController* bound = nullptr;
    const AnimatorController* graph = nullptr;
    std::vector<int> transitionFrom;  // state index per transition; -2 for any state
    std::vector<int> transitionTo;
    std::vector<std::shared_ptr<AnimationClip>> stateClips;
    std::vector<std::string> paramNames;
    std::vector<Param> params;
    Playing current;
    Playing next;
    float fadeLength = 0;
    float fadeElapsed = 0;
    std::map<std::string, float> poseValues;
    std::set<std::string> warned;
};

}  // namespace engine
