/*
 * Plays a controller's state graph on one component: it tracks a current state and, during a fade,
 * a next one. Bind turns the graph's names into index lists, and Rebind resets parameters and
 * enters the default state. Each Advance moves the state times while collecting passed events,
 * finishes or continues the fade, may take one transition, samples curves into poseValues, and
 * only then calls event receivers. Setters, Play and CrossFade change the same state between
 * frames, and they bind again first if the controller was swapped.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Kept apart from -1, which FindState returns for an unknown name. A transition whose source name
// is unknown therefore matches neither the any-state pass nor a real current state.
constexpr int kAnyState = -2;

const char* ParamTypeName(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Events carry no separate bool value, so a bool receiver gets the int parameter tested against
// zero: 2 arrives as true, 0 as false.
Argument EventArgument(MethodInfo::Param param, const AnimationEvent& e) {
    switch (param) {
        case MethodInfo::Param::None: return {};
        case MethodInfo::Param::Bool: return e.intParameter != 0;
        case MethodInfo::Param::Int: return e.intParameter;
        case MethodInfo::Param::Float: return e.floatParameter;
        case MethodInfo::Param::String: return e.stringParameter;
    }
    return {};
}

}  // namespace

void Animator::Reflect(Reflector& r) {
    r.Field("controller", controller);
    r.Field("speed", speed);
    r.Field("updateMode", updateMode);
    r.Field("onStateEntered", onStateEntered);
    r.Method("Rebind", &Animator::Rebind);
    r.Method("SetTrigger", &Animator::SetTrigger);
    r.Method("ResetTrigger", &Animator::ResetTrigger);
    r.Method("Play", &Animator::PlayState);
}

void Animator::Awake() { Bind(); }

void Animator::OnEnable() {
    if (auto* s = AnimationSystem::Of(this)) s->animators.Add(this);
}

void Animator::OnDisable() {
    if (auto* s = AnimationSystem::Of(this)) s->animators.Remove(this);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> value) {
    controller = std::move(value);
    Bind();
}

// Builds lists that run parallel to the graph: stateClips to its states, paramNames and params to
// its parameters, transitionFrom and transitionTo to its transitions. Other methods use one index
// for both sides, so these lists must be rebuilt together whenever the graph changes shape.
void Animator::Bind() {
    bound = controller.get();
    graph = controller ? controller->Graph() : nullptr;
    stateClips.clear();
    paramNames.clear();
    params.clear();
    transitionFrom.clear();
    transitionTo.clear();
    if (controller && !graph)
        Log::Error("Animator on '" + name() + "': controller '" + controller->name + "' has no state graph");
    if (graph) {
        for (auto& s : graph->states) stateClips.push_back(controller->ClipFor(s));
        for (auto& p : graph->parameters) {
            paramNames.push_back(p.name);
            params.push_back(Param{p.type});
        }
        for (auto& t : graph->transitions) {
            // Names are resolved once here so that the transition search compares integers each
            // frame.
            transitionFrom.push_back(t.from == AnimatorController::AnyState ? kAnyState : graph->FindState(t.from));
            transitionTo.push_back(graph->FindState(t.to));
        }
    }
    Rebind();
}

// Returns playback to its starting point. Pose channels are set to 0 but their keys stay, so
// GetPoseValue then gives 0 for a channel sampled before, not the caller's fallback.
void Animator::Rebind() {
    // The controller field is also exposed through reflection, so it can differ from what was
    // bound. Bind updates bound before it calls back here, which ends the recursion after one
    // level.
    if (controller.get() != bound) {
        Bind();
        return;
    }
    current = {};
    next = {};
    fadeLength = fadeElapsed = 0;
    for (auto& [k, v] : poseValues) v = 0;
    if (!graph) return;
    for (size_t i = 0; i < params.size(); ++i) {
        const auto& def = graph->parameters[i];
        params[i].f = def.defaultFloat;
        params[i].i = def.defaultInt;
        // A trigger starts unset whatever its definition says; otherwise a transition waiting on
        // it could fire on the first Advance.
        params[i].b = def.type == AnimatorControllerParameterType::Trigger ? false : def.defaultBool;
    }
    int start = graph->DefaultStateIndex();
    if (start < 0) {
        if (!graph->states.empty())
            Log::Error("Animator on '" + name() + "': default state '" + graph->defaultState + "' does not exist");
        return;
    }
    Enter(start, 0, 0);
    // Sampling now makes the start pose readable before the first Advance.
    SamplePose();
}

// ---------------------------------------------------------------- parameters

Animator::Param* Animator::FindParam(const std::string& n, AnimatorControllerParameterType type, const char* op) {
    // Binding must come before the search, since it replaces params and would leave a pointer
    // found earlier dangling.
    if (controller.get() != bound) Bind();
    for (size_t i = 0; i < paramNames.size(); ++i) {
        if (paramNames[i] != n) continue;
        Param& p = params[i];
        // Types must match, with one exception in one direction: SetBool may write a trigger, but
        // SetTrigger on a bool parameter is refused.
        bool fits = p.type == type ||
                    (type == AnimatorControllerParameterType::Bool && p.type == AnimatorControllerParameterType::Trigger);
        // The set insert succeeds once per name and operation, so a mismatched call made every
        // frame logs a single warning. Missing parameters use the bare name as key and warn once
        // whatever the operation.
        if (!fits && warned.insert(n + "/" + op).second)
            Log::Warning("Animator on '" + name() + "': " + op + " on " + ParamTypeName(p.type) + " parameter '" + n + "'");
        return fits ? &p : nullptr;
    }
    if (warned.insert(n).second)
        Log::Warning("Animator on '" + name() + "': parameter '" + n + "' does not exist");
    return nullptr;
}

// The quiet lookup for reads: it neither warns, checks the type nor binds. Each Param has separate
// float, int and bool slots, and a getter reads its own slot whatever type was declared.
const Animator::Param* Animator::FindParam(const std::string& n) const {
    for (size_t i = 0; i < paramNames.size(); ++i)
        if (paramNames[i] == n) return &params[i];
    return nullptr;
}

void Animator::SetFloat(const std::string& n, float value) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Float, "SetFloat")) p->f = value;
}
void Animator::SetInteger(const std::string& n, int32_t value) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Int, "SetInteger")) p->i = value;
}
void Animator::SetBool(const std::string& n, bool value) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Bool, "SetBool")) p->b = value;
}
void Animator::SetTrigger(const std::string& n) {
    // The flag stays set until a transition naming it is taken, ResetTrigger clears it or Rebind
    // restores defaults, so a trigger set mid-fade waits for the fade to end.
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& n) {
    if (Param* p = FindParam(n, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}
float Animator::GetFloat(const std::string& n) const {
    const Param* p = FindParam(n);
    return p ? p->f : 0.0f;
}
int32_t Animator::GetInteger(const std::string& n) const {
    const Param* p = FindParam(n);
    return p ? p->i : 0;
}
bool Animator::GetBool(const std::string& n) const {
    const Param* p = FindParam(n);
    return p && p->b;
}
bool Animator::HasParameter(const std::string& n) const { return FindParam(n) != nullptr; }

// ---------------------------------------------------------------- states

void Animator::PlayState(const std::string& stateName) { Play(stateName, 0); }

// The start point is a fraction of the clip: 0.5 on a 2 second clip starts at 1 second. An unknown
// state name logs an error and leaves playback as it was.
void Animator::Play(const std::string& stateName, float normalized) {
    if (controller.get() != bound) Bind();
    int idx = graph ? graph->FindState(stateName) : -1;
    if (idx < 0) {
        Log::Error("Animator on '" + name() + "': Play: no state '" + stateName + "'");
        return;
    }
    Enter(idx, normalized, 0);
}

void Animator::CrossFade(const std::string& stateName, float duration) {
    if (controller.get() != bound) Bind();
    int idx = graph ? graph->FindState(stateName) : -1;
    if (idx < 0) {
        Log::Error("Animator on '" + name() + "': CrossFade: no state '" + stateName + "'");
        return;
    }
    Enter(idx, 0, duration);
}

// Fades only if there is a state to fade from; otherwise the new state replaces current at once
// and any running fade is dropped. A fade requested during another replaces next and restarts the
// blend with current at full weight.
void Animator::Enter(int index, float normalized, float fade) {
    Playing p;
    p.index = index;
    p.time = double(normalized) * ClipLength(index);
    p.fresh = true;
    if (fade > 0 && current.index >= 0) {
        next = p;
        fadeLength = fade;
        fadeElapsed = 0;
    } else {
        current = p;
        next = {};
        fadeLength = fadeElapsed = 0;
    }
    // Invoked after the fields are set, so a listener sees the new playback. In a fade the entered
    // state is still in next, and CurrentStateName goes on naming the outgoing one.
    onStateEntered.Invoke(graph->states[size_t(index)].name);
}

// A state with no clip, or one without a positive length, counts as one second long, so dividing
// by the length stays defined and exit times still work.
float Animator::ClipLength(int index) const {
    const auto& clip = stateClips[size_t(index)];
    return clip && clip->length > 0 ? clip->length : 1.0f;
}

// The parameter multiplies the state's own speed: 2 with a parameter at 0.5 plays at 1. An unknown
// parameter leaves the speed unscaled.
float Animator::StateSpeed(int index) const {
    const AnimatorState& s = graph->states[size_t(index)];
    float v = s.speed;
    if (!s.speedParameter.empty())
        if (const Param* p = FindParam(s.speedParameter)) v *= p->f;
    return v;
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
    AnimatorStateInfo info;
    if (!graph || p.index < 0) {
        info.name.clear();
        return info;
    }
    const auto& clip = stateClips[size_t(p.index)];
    info.name = graph->states[size_t(p.index)].name;
    info.length = ClipLength(p.index);
    // Not wrapped, so it counts loops: 3 seconds into a 2 second clip gives 1.5.
    info.normalizedTime = float(p.time / info.length);
    info.loop = clip && clip->loop;
    info.speed = StateSpeed(p.index);
    return info;
}

const std::string& Animator::CurrentStateName() const {
    // The method returns a reference, so the empty result needs storage that outlives the call.
    static const std::string none;
    return graph && current.index >= 0 ? graph->states[size_t(current.index)].name : none;
}

float Animator::normalizedTime() const { return InfoOf(current).normalizedTime; }
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const { return InfoOf(current); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const { return InfoOf(next); }

const AnimationClip* Animator::CurrentClip() const {
    return graph && current.index >= 0 ? stateClips[size_t(current.index)].get() : nullptr;
}

float Animator::GetPoseValue(const std::string& channel, float fallback) const {
    auto it = poseValues.find(channel);
    return it == poseValues.end() ? fallback : it->second;
}

// ---------------------------------------------------------------- advancing

void Animator::AdvanceState(Playing& p, float dt, std::vector<PendingEvent>& out) {
    // Time moves on even for a state without a clip or events, because exit times depend on it. It
    // is kept unwrapped; SamplePose does the wrapping.
    const auto& clip = stateClips[size_t(p.index)];
    double t0 = p.time;
    double t1 = t0 + dt;
    bool fresh = p.fresh;
    p.time = t1;
    p.fresh = false;
    if (!clip || clip->events.empty() || (dt == 0 && !fresh)) return;

    // Events fire when playback passes their time: (t0, t1] going forward, [t1, t0)
    // going backward; the moment a state is entered counts as passing its start time.
    double lo = std::min(t0, t1), hi = std::max(t0, t1);
    bool forward = dt >= 0;
    double len = clip->length > 0 ? clip->length : 1.0;
    size_t first = out.size();
    // The step's starting edge counts only on a fresh state. Stepping 1.0 to 1.2 skips an event at
    // 1.0, since the step that ended at 1.0 already fired it.
    auto passed = [&](double at) {
        if (at < lo || at > hi) return false;
        if (forward) return at > lo || fresh;
        return at < hi || fresh;
    };
    for (size_t k = 0; k < clip->events.size(); ++k) {
        const AnimationEvent& e = clip->events[k];
        double te = e.time;
        if (!clip->loop) {
            // The time is negated when playing backward so that an ascending sort gives playback
            // order: events at 2.0 and 1.5 get keys -2.0 and -1.5, and 2.0 fires first.
            if (passed(te)) out.push_back({e, clip->name, forward ? te : -te, k});
            continue;
        }
        // Visits each repetition of the event inside the step. With length 1, an event at 0.2 and
        // a step from 0.9 to 2.3, n starts at ceil(0.7) = 1 and gives 1.2 and 2.2; 3.2 is past the
        // end.
        for (double n = std::ceil((lo - te) / len); te + n * len <= hi; n += 1) {
            double at = te + n * len;
            if (passed(at)) out.push_back({e, clip->name, forward ? at : -at, k});
        }
    }
    // Sorts only what this call added, so the current state's events stay ahead of the next
    // state's. Equal times keep the clip's own event order.
    std::stable_sort(out.begin() + std::ptrdiff_t(first), out.end(), [](const PendingEvent& a, const PendingEvent& b) {
        return a.when != b.when ? a.when < b.when : a.order < b.order;
    });
}

// All conditions must hold, and an empty list passes. Exit time is tested against unwrapped time,
// so 0.75 on a looping clip stays satisfied in later loops. A missing parameter, or a mode that
// doesn't suit its type, fails the test.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    if (t.hasExitTime && InfoOf(current).normalizedTime < t.exitTime) return false;
    for (auto& c : t.conditions) {
        const Param* p = FindParam(c.parameter);
        if (!p) return false;
        bool isNumber = p->type == AnimatorControllerParameterType::Float || p->type == AnimatorControllerParameterType::Int;
        float v = p->type == AnimatorControllerParameterType::Int ? float(p->i) : p->f;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (isNumber || !p->b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (isNumber || p->b) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!isNumber || !(v > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!isNumber || !(v < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                if (!isNumber || v != c.threshold) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (!isNumber || v == c.threshold) return false;
                break;
        }
    }
    return true;
}

// Within a pass the graph's list order is the priority, as the first transition that holds is
// returned. Those with an unknown target are skipped.
const AnimatorStateTransition* Animator::FindTransition() const {
    // Any-state transitions are looked at before the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < graph->transitions.size(); ++i) {
            int from = transitionFrom[i], to = transitionTo[i];
            if (to < 0) continue;
            const auto& t = graph->transitions[i];
            if (pass == 0) {
                // Without the self check, an any-state transition whose condition stays true would
                // keep re-entering its own target.
                if (from != kAnyState || (to == current.index && !t.canTransitionToSelf)) continue;
            } else if (from != current.index) {
                continue;
            }
            if (ConditionsHold(t)) return &t;
        }
    }
    return nullptr;
}

// Uses up the triggers this transition names; other triggers stay set, and bool parameters keep
// their value.
void Animator::TakeTransition(const AnimatorStateTransition& t) {
    for (auto& c : t.conditions) {
        for (size_t i = 0; i < paramNames.size(); ++i)
            if (paramNames[i] == c.parameter && params[i].type == AnimatorControllerParameterType::Trigger)
                params[i].b = false;
    }
    // Entered after the triggers are cleared, so a trigger that an onStateEntered listener sets is
    // not wiped.
    Enter(graph->FindState(t.to), 0, t.duration);
}

void Animator::Advance(float dt) {
    if (controller.get() != bound) Bind();
    if (!graph || current.index < 0) return;
    float step = dt * speed;
    std::vector<PendingEvent> events;
    AdvanceState(current, step * StateSpeed(current.index), events);
    if (next.index >= 0) {
        AdvanceState(next, step * StateSpeed(next.index), events);
        // Uses the absolute step so a fade also completes in reverse playback, and ignores state
        // speeds. With duration 0.25 and steps of 0.1, it ends on the third step, at 0.3.
        fadeElapsed += std::fabs(step);
        if (fadeElapsed >= fadeLength) {
            current = next;
            next = {};
            fadeLength = fadeElapsed = 0;
        }
    }
    // No transition is looked for mid-fade. If the fade ended just above, the new current state is
    // tested in this same call.
    if (next.index < 0) {
        if (const AnimatorStateTransition* t = FindTransition()) TakeTransition(*t);
    }
    SamplePose();
    // Must stay last: a receiver may destroy this animator or start another state, and it should
    // find the new pose already sampled.
    Dispatch(events);
}

void Animator::SamplePose() {
    // Contributions are added up below, so old values have to be cleared first. A channel that
    // only one clip animates fades against 0: a value of 4 in current alone, with w at 0.25, gives
    // 3.
    for (auto& [k, v] : poseValues) v = 0;
    if (!graph || current.index < 0) return;
    float w = next.index >= 0 && fadeLength > 0 ? std::clamp(fadeElapsed / fadeLength, 0.0f, 1.0f) : 0.0f;
    auto add = [&](const Playing& p, float weight) {
        const auto& clip = stateClips[size_t(p.index)];
        if (!clip || clip->curves.empty() || weight <= 0) return;
        double len = clip->length > 0 ? clip->length : 1.0;
        // Looping time wraps in both directions: with length 1, 2.5 samples at 0.5 and -0.25 at
        // 0.75. Other clips hold their first or last moment.
        double t = clip->loop ? p.time - std::floor(p.time / len) * len : std::clamp(p.time, 0.0, len);
        for (auto& c : clip->curves) poseValues[c.channel] += c.Evaluate(float(t)) * weight;
    };
    add(current, 1.0f - w);
    if (next.index >= 0) add(next, w);
}

void Animator::Dispatch(std::vector<PendingEvent>& events) {
    if (events.empty()) return;
    // Holding the shared flag lets the loop test whether this animator still exists after a
    // receiver has run, without touching the animator itself.
    std::shared_ptr<Liveness> self = LivenessFlag();
    GameObject* go = gameObject();
    for (auto& pending : events) {
        if (!self->alive || IsDestroying()) return;
        // Receivers are copied for each event because a handler may add or remove components,
        // which would upset a walk over the live list.
        std::vector<std::pair<Component*, std::shared_ptr<Liveness>>> receivers;
        for (auto& c : go->Components())
            if (!c->IsDestroying()) receivers.emplace_back(c.get(), c->LivenessFlag());
        bool received = false;
        for (auto& [c, flag] : receivers) {
            // An earlier receiver of the same event may have destroyed this component, so its flag
            // is tested before the pointer is used.
            if (!flag->alive) continue;
            MethodInfo method;
            if (!FindBindableMethod(*c, pending.event.functionName, method)) continue;
            // No break follows: each component with a matching method gets the event, and the
            // error below is for events that found none.
            received = true;
            method.invoke(*c, EventArgument(method.param, pending.event));
        }
        if (!received)
            Log::Error("Animator on '" + go->name + "': animation event '" + pending.event.functionName +
                       "' of clip '" + pending.clipName + "' has no receiver");
    }
}

}  // namespace engine
