/*
 * Plays clips by name on a transform hierarchy and blends those that run together. Each clip has
 * an AnimationState with its own time, weight and fade; Play, CrossFade and Stop only edit these
 * states. Advance then moves the enabled ones forward and calls Apply, which mixes them into the
 * transforms. The component is in the AnimationSystem's list only between OnEnable and OnDisable.
 */
#include "engine/anim/LegacyAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Clip time used for sampling under the state's wrap mode.
float SampleTime(const AnimationState& s) {
    float len = s.length();
    // An empty clip samples at 0, so the wrap modes never work with a zero length.
    if (len <= 0) return 0;
    switch (s.wrapMode) {
        case WrapMode::Loop: return math::Repeat(s.time, len);
        case WrapMode::PingPong: return math::PingPong(s.time, len);
        default: return std::clamp(s.time, 0.0f, len);
    }
}

// Running weighted sum for one property of one transform. The rotation starts at all zeros, not
// identity, because weighted quaternions are added to it and an identity start would bias the
// blend.
struct Accumulated {
    Transform* target;
    TransformProperty property;
    Vector3 sum{0};
    Quaternion rotation{0, 0, 0, 0};
    float weight = 0;
};

}  // namespace

void LegacyAnimation::Reflect(Reflector& r) {
    r.Field("clips", clips);
    r.Field("clip", clip);
    r.Field("playAutomatically", playAutomatically);
    r.Method("Play", &LegacyAnimation::PlayByName);
    r.Method("Stop", static_cast<void (LegacyAnimation::*)()>(&LegacyAnimation::Stop));
}

void LegacyAnimation::Awake() { BuildStates(); }

void LegacyAnimation::Start() {
    if (playAutomatically) Play();
}

void LegacyAnimation::OnEnable() {
    if (auto* s = AnimationSystem::Of(this)) s->legacyAnimations.Add(this);
}

void LegacyAnimation::OnDisable() {
    if (auto* s = AnimationSystem::Of(this)) s->legacyAnimations.Remove(this);
}

// Can run more than once: a clip that already has a state, matched by pointer, is skipped. That
// also covers clips added through AddClip before Awake.
void LegacyAnimation::BuildStates() {
    for (auto& c : clips) {
        if (!c.clip) continue;
        c.clip->OnLoaded();  // inline clips get no load notification of their own
        bool known = false;
        for (auto& s : states) known = known || s->clip == c.clip;
        if (known) continue;
        auto s = std::make_unique<AnimationState>();
        s->name = c.clip->name;
        s->clip = c.clip;
        s->wrapMode = c.clip->EffectiveWrapMode();
        states.push_back(std::move(s));
    }
}

// Unlike BuildStates this doesn't look for an existing state, so one clip can be added again under
// another name and play with its own time and weight. If two states share a name, GetState finds
// the earlier one.
void LegacyAnimation::AddClip(std::shared_ptr<AnimationClip> newClip, const std::string& clipName) {
    if (!newClip) return;
    clips.push_back(InlineClip{newClip});
    auto s = std::make_unique<AnimationState>();
    s->name = clipName.empty() ? newClip->name : clipName;
    s->clip = newClip;
    s->wrapMode = newClip->EffectiveWrapMode();
    states.push_back(std::move(s));
}

AnimationState* LegacyAnimation::GetState(const std::string& clipName) {
    // Lets callers look up or play a clip before Awake has built the states.
    if (states.empty()) BuildStates();
    for (auto& s : states)
        if (s->name == clipName) return s.get();
    return nullptr;
}

bool LegacyAnimation::Play() {
    if (states.empty()) BuildStates();
    // A configured default clip name wins; without one the first state plays.
    if (!clip.empty()) return Play(clip);
    if (states.empty()) return false;
    return Play(states.front()->name);
}

void LegacyAnimation::PlayByName(const std::string& clipName) { Play(clipName); }

bool LegacyAnimation::Play(const std::string& clipName) {
    // The lookup comes before any change, so an unknown name leaves the current playback as it
    // was.
    AnimationState* target = GetState(clipName);
    if (!target) {
        Log::Error("LegacyAnimation on '" + name() + "': no clip '" + clipName + "'");
        return false;
    }
    for (auto& s : states) {
        if (s.get() == target) continue;
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
        s->fadeRate = 0;
    }
    // The target's time is left alone: a clip that is already running carries on from where it is,
    // while a stopped one starts at the 0 that stopping gave it.
    target->enabled = true;
    target->weight = 1;
    target->fadeTarget = 1;
    target->fadeRate = 0;
    return true;
}

void LegacyAnimation::CrossFade(const std::string& clipName, float fadeLength) {
    // Without a fade length this is a plain switch, which also keeps the divisions below away from
    // zero.
    if (fadeLength <= 0) {
        Play(clipName);
        return;
    }
    AnimationState* target = GetState(clipName);
    if (!target) {
        Log::Error("LegacyAnimation on '" + name() + "': no clip '" + clipName + "'");
        return;
    }
    for (auto& s : states) {
        if (s.get() == target || !s->enabled) continue;
        s->fadeTarget = 0;
        // The rate is weight per second: a fadeLength of 0.5 gives 2, so a full weight reaches 0
        // in half a second.
        s->fadeRate = 1.0f / fadeLength;
    }
    // A target that is still enabled, perhaps halfway through fading out, keeps its weight and
    // rises from there without a jump.
    if (!target->enabled) target->weight = 0;
    target->enabled = true;
    target->fadeTarget = 1;
    target->fadeRate = 1.0f / fadeLength;
}

void LegacyAnimation::Stop() {
    for (auto& s : states) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
        s->fadeRate = 0;
    }
}

void LegacyAnimation::Stop(const std::string& clipName) {
    if (AnimationState* s = GetState(clipName)) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
        s->fadeRate = 0;
    }
}

bool LegacyAnimation::IsPlaying(const std::string& clipName) const {
    for (auto& s : states)
        if (s->name == clipName) return s->enabled;
    return false;
}

bool LegacyAnimation::isPlaying() const {
    return std::any_of(states.begin(), states.end(), [](auto& s) { return s->enabled; });
}

void LegacyAnimation::Sample() { Apply(); }

void LegacyAnimation::Advance(float dt) {
    // Clips that end in this step are collected rather than disabled at once, because Apply skips
    // disabled states and the final pose would be lost.
    std::vector<AnimationState*> finished;
    for (auto& s : states) {
        if (!s->enabled) continue;
        s->time += dt * s->speed;
        if (s->fadeRate > 0) {
            s->weight = math::MoveTowards(s->weight, s->fadeTarget, s->fadeRate * dt);
            // The exact comparison relies on MoveTowards landing on its target instead of passing
            // it.
            if (s->weight == s->fadeTarget) s->fadeRate = 0;
            // A completed fade-out rewinds and drops out before Apply, so it has no part in this
            // frame's blend.
            if (s->weight <= 0 && s->fadeTarget <= 0) {
                s->enabled = false;
                s->time = 0;
                continue;
            }
        }
        if (s->wrapMode == WrapMode::Once || s->wrapMode == WrapMode::Default) {
            float len = s->length();
            // Backward playback ends at 0 rather than at the length. For a clip of length 1 at
            // time 0.95, a step of 0.1 at speed 1 gives 1.05, which is clamped to 1 for the last
            // pose.
            bool done = s->speed >= 0 ? s->time >= len : s->time <= 0;
            if (done) {
                s->time = std::clamp(s->time, 0.0f, len);
                finished.push_back(s.get());
            }
        }
    }
    Apply();
    // A clip played once ends on its last pose, then stops and rewinds.
    for (AnimationState* s : finished) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
        s->fadeRate = 0;
    }
}

// Works in two passes: the first sums the weighted samples of all contributing states per
// transform and property, the second writes each result once. Writing inside the first pass would
// make the outcome depend on the order of the states.
void LegacyAnimation::Apply() {
    Transform* root = transform();
    std::vector<Accumulated> acc;
    for (auto& s : states) {
        if (!s->enabled || s->weight <= 0 || !s->clip) continue;
        float t = SampleTime(*s);
        for (auto& curve : s->clip->transformCurves) {
            Transform* target = curve.path.empty() ? root : root->Find(curve.path);
            // A path that finds no transform is skipped, so the clip's other curves still apply.
            if (!target) continue;
            auto it = std::find_if(acc.begin(), acc.end(), [&](const Accumulated& a) {
                return a.target == target && a.property == curve.property;
            });
            if (it == acc.end()) {
                acc.push_back(Accumulated{target, curve.property});
                it = acc.end() - 1;
            }
            Vector3 v = curve.Evaluate(t);
            if (curve.property == TransformProperty::Rotation) {
                Quaternion q = math::Euler(v);
                // q and -q are the same rotation; bringing them to the same side keeps the sum
                // from cancelling out.
                if (it->weight > 0 && glm::dot(it->rotation, q) < 0) q = -q;
                it->rotation += q * s->weight;
            } else {
                it->sum += v * s->weight;
            }
            it->weight += s->weight;
        }
    }
    for (auto& a : acc) {
        // Weights short of 1 (a clip fading in from rest) leave the rest to the current pose.
        float rest = std::max(0.0f, 1.0f - a.weight);
        // A single clip at weight 0.25 with value 8 over a current value of 0 gives sum 2, rest
        // 0.75 and total 1, so 2 is written. Weights 1 and 0.5 give rest 0 and total 1.5, which
        // turns the sum into an average.
        float total = a.weight + rest;
        switch (a.property) {
            case TransformProperty::Position:
                a.target->SetLocalPosition((a.sum + a.target->localPosition() * rest) / total);
                break;
            case TransformProperty::Scale:
                a.target->SetLocalScale((a.sum + a.target->localScale() * rest) / total);
                break;
            case TransformProperty::Rotation: {
                Quaternion cur = a.target->localRotation();
                if (glm::dot(cur, a.rotation) < 0) cur = -cur;
                Quaternion q = a.rotation + cur * rest;
                // Normalizing takes the place of the division by total.
                a.target->SetLocalRotation(glm::normalize(q));
                break;
            }
        }
    }
}

}  // namespace engine
