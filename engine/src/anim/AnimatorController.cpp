/*
 * Holds the data of a state machine and resolves states to clips; playback itself lives in
 * Animator. A controller is loaded through reflection or built with the Add methods, with states,
 * parameters and clips linked by name. The override controller has no graph of its own: it borrows
 * the one at the end of its base chain and swaps clips by the name of the original. Graph and
 * ClipFor are the two calls through which Animator sees either kind.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Takes the first clip with the name and passes over empty entries, so a later clip with the same
// name can't be reached this way.
std::shared_ptr<AnimationClip> FindInline(const std::vector<InlineClip>& clips, const std::string& name) {
    for (auto& c : clips)
        if (c.clip && c.clip->name == name) return c.clip;
    return nullptr;
}

}  // namespace

void AnimatorControllerParameter::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("type", type);
    r.Field("defaultFloat", defaultFloat);
    r.Field("defaultInt", defaultInt);
    r.Field("defaultBool", defaultBool);
}

void AnimatorCondition::Reflect(Reflector& r) {
    r.Field("mode", mode);
    r.Field("parameter", parameter);
    r.Field("threshold", threshold);
}

void AnimatorStateTransition::Reflect(Reflector& r) {
    r.Field("from", from);
    r.Field("to", to);
    r.Field("conditions", conditions);
    r.Field("hasExitTime", hasExitTime);
    r.Field("exitTime", exitTime);
    r.Field("duration", duration);
    r.Field("canTransitionToSelf", canTransitionToSelf);
}

// Returns the transition itself so calls can be chained; each added condition narrows it further,
// as Animator needs all of them to hold.
AnimatorStateTransition& AnimatorStateTransition::When(AnimatorConditionMode mode, std::string parameter,
                                                       float threshold) {
    conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold});
    return *this;
}

void AnimatorState::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("clip", clip);
    r.Field("motion", motion);
    r.Field("speed", speed);
    r.Field("speedParameter", speedParameter);
}

// ---------------------------------------------------------------- controller

void AnimatorController::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("parameters", parameters);
    r.Field("clips", clips);
    r.Field("states", states);
    r.Field("defaultState", defaultState);
    r.Field("transitions", transitions);
}

void AnimatorController::OnLoaded() {
    for (auto& c : clips)
        if (c.clip) c.clip->OnLoaded();
    // Problems are reported but nothing is removed or rejected. Animator copes at run time, for
    // example by passing over transitions whose target is unknown.
    for (auto& problem : Validate()) Log::Error("AnimatorController '" + (path.empty() ? name : path) + "': " + problem);
}

// A directly assigned motion wins over the clip name. Null is a valid result, and Animator then
// treats the state as one second long with no pose.
std::shared_ptr<AnimationClip> AnimatorController::ClipFor(const AnimatorState& state) const {
    if (state.motion) return state.motion;
    if (state.clip.empty()) return nullptr;
    return FindClip(state.clip);
}

// One number fills all three defaults: 2.7 gives float 2.7, int 2 and bool true, and the type
// decides which one matters. Animator ignores the default for triggers.
AnimatorController& AnimatorController::AddParameter(std::string n, AnimatorControllerParameterType type,
                                                     float defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(n);
    p.type = type;
    p.defaultFloat = defaultValue;
    p.defaultInt = int32_t(defaultValue);
    p.defaultBool = defaultValue != 0;
    parameters.push_back(std::move(p));
    return *this;
}

// Duplicates are detected by pointer, not by name. Names should still be unique, because states
// find their clip by name.
std::shared_ptr<AnimationClip> AnimatorController::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return clip;
    for (auto& c : clips)
        if (c.clip == clip) return clip;
    clips.push_back(InlineClip{clip});
    return clip;
}

AnimatorState& AnimatorController::AddState(std::string n, std::shared_ptr<AnimationClip> clip, float speed) {
    AnimatorState s;
    s.name = std::move(n);
    s.speed = speed;
    if (clip) {
        AddClip(clip);
        // The state keeps only the name, and ClipFor looks it up in the clip list, which is why
        // the clip is added first.
        s.clip = clip->name;
    }
    states.push_back(std::move(s));
    // The reference points into the vector, so finish setting up this state before adding another,
    // which may move the storage.
    return states.back();
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string from, std::string to, float duration) {
    AnimatorStateTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.duration = duration;
    transitions.push_back(std::move(t));
    // As with AddState, the reference holds only until the next transition is added; chain When
    // calls on it straight away.
    return transitions.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string to, float duration) {
    return AddTransition(AnyState, std::move(to), duration);
}

int AnimatorController::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

// With no default named, the first state is used. A name that matches no state gives -1, and
// Animator then logs an error and enters nothing.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    return FindState(defaultState);
}

std::shared_ptr<AnimationClip> AnimatorController::FindClip(const std::string& n) const { return FindInline(clips, n); }

// Collects every broken name link instead of stopping at the first, so one load reports them all.
// An empty result means the checked names resolve.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    std::set<std::string> params;
    for (auto& p : parameters) params.insert(p.name);
    if (!defaultState.empty() && FindState(defaultState) < 0)
        problems.push_back("default state '" + defaultState + "' is not a state");
    for (auto& s : states) {
        // The clip name is not checked when motion is set, since ClipFor would not read it.
        if (!s.motion && !s.clip.empty() && !FindClip(s.clip))
            problems.push_back("state '" + s.name + "': clip '" + s.clip + "' is not in the clip list");
        if (!s.speedParameter.empty() && !params.count(s.speedParameter))
            problems.push_back("state '" + s.name + "': speed parameter '" + s.speedParameter + "' is not a parameter");
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        auto& t = transitions[i];
        std::string where = "transition " + std::to_string(i) + " (" + t.from + " -> " + t.to + ")";
        if (t.from != AnyState && FindState(t.from) < 0) problems.push_back(where + ": no state '" + t.from + "'");
        if (FindState(t.to) < 0) problems.push_back(where + ": no state '" + t.to + "'");
        for (auto& c : t.conditions)
            if (!params.count(c.parameter)) problems.push_back(where + ": no parameter '" + c.parameter + "'");
    }
    return problems;
}

// ---------------------------------------------------------------- override

void AnimationClipOverride::Reflect(Reflector& r) {
    r.Field("original", original);
    r.Field("clip", clip);
    r.Field("motion", motion);
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> base)
    : runtimeAnimatorController(std::move(base)) {}

void AnimatorOverrideController::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("runtimeAnimatorController", runtimeAnimatorController);
    r.Field("clips", clips);
    r.Field("overrides", overrides);
}

void AnimatorOverrideController::OnLoaded() {
    for (auto& c : clips)
        if (c.clip) c.clip->OnLoaded();
}

const AnimatorController* AnimatorOverrideController::Graph() const {
    // A chain that loops back on itself has no graph rather than recursing forever.
    const RuntimeAnimatorController* base = runtimeAnimatorController.get();
    // At most 16 links are examined. For an override over an override over a plain controller, the
    // second step finds the graph.
    for (int depth = 0; base && depth < 16; ++depth) {
        if (auto* c = dynamic_cast<const AnimatorController*>(base)) return c;
        auto* o = dynamic_cast<const AnimatorOverrideController*>(base);
        base = o ? o->runtimeAnimatorController.get() : nullptr;
    }
    return nullptr;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::ClipFor(const AnimatorState& state) const {
    // A graph proves that the base is set and that the chain ends, so the call below can't hit a
    // null base or recurse without end.
    if (!Graph()) return nullptr;
    std::shared_ptr<AnimationClip> original = runtimeAnimatorController->ClipFor(state);
    if (!original) return nullptr;
    // Looks up the name of the clip the base returned. If an inner override already turned walk
    // into limp, this one must list limp to replace it.
    if (auto replacement = GetOverride(original->name)) return replacement;
    return original;
}

void AnimatorOverrideController::SetOverride(const std::string& original, std::shared_ptr<AnimationClip> clip) {
    // Removing old entries first keeps one override per name, and makes a null clip the way to
    // clear an override.
    std::erase_if(overrides, [&](const AnimationClipOverride& o) { return o.original == original; });
    if (!clip) return;
    AnimationClipOverride o;
    o.original = original;
    o.motion = std::move(clip);
    overrides.push_back(std::move(o));
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetOverride(const std::string& original) const {
    for (auto& o : overrides) {
        if (o.original != original) continue;
        if (o.motion) return o.motion;
        // An entry whose clip name can't be found doesn't end the search; a later entry for the
        // same original may still supply one.
        if (auto c = FindInline(clips, o.clip)) return c;
    }
    return nullptr;
}

}  // namespace engine
