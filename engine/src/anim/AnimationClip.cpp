/*
 * Stores animation clips as keyed curves and reads values from them at a given time. Float and
 * transform curves share one sampler, which finds the surrounding keys by binary search and so
 * needs them sorted by time. Loading and the Add methods do that sorting; code that edits keys
 * directly must keep the order itself.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// Index of the last key at or before t (keys sorted by time); -1 before the first.
template <class K>
int KeyBefore(const std::vector<K>& keys, float t) {
    // Finds the first key later than t and steps back one. With keys at 0, 1, 1, 2 and t = 1 it
    // finds index 3 and returns 2, the later of the equal pair.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return int(it - keys.begin()) - 1;
}

// Blends linearly between the keys around t and holds the first or last value outside them; `none`
// is returned only for a curve without keys. Keys 10 at 1 s and 20 at 3 s, sampled at 1.5 s, give
// u = 0.25 and 12.5.
template <class K, class V>
V Sample(const std::vector<K>& keys, float t, V none) {
    if (keys.empty()) return none;
    int i = KeyBefore(keys, t);
    if (i < 0) return keys.front().value;
    if (i >= int(keys.size()) - 1) return keys.back().value;
    const K& a = keys[size_t(i)];
    const K& b = keys[size_t(i) + 1];
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    return a.value * (1.0f - u) + b.value * u;
}

template <class K>
void SortKeys(std::vector<K>& keys) {
    // Stable, so keys with equal times keep their given order; such a pair makes a jump, and the
    // later one holds from that time on.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

}  // namespace

void AnimationEvent::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("functionName", functionName);
    r.Field("floatParameter", floatParameter);
    r.Field("intParameter", intParameter);
    r.Field("stringParameter", stringParameter);
}

void Keyframe::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("value", value);
}

void VectorKeyframe::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("value", value);
}

void FloatCurve::Reflect(Reflector& r) {
    r.Field("channel", channel);
    r.Field("keys", keys);
}

float FloatCurve::Evaluate(float t) const { return Sample(keys, t, 0.0f); }

void TransformCurve::Reflect(Reflector& r) {
    r.Field("path", path);
    r.Field("property", property);
    r.Field("keys", keys);
}

Vector3 TransformCurve::Evaluate(float t) const {
    // A transform curve without keys gives the neutral value: one for scale, zero for the other
    // properties.
    return Sample(keys, t, property == TransformProperty::Scale ? Vector3(1) : Vector3(0));
}

AnimationClip::AnimationClip(std::string clipName, float clipLength, bool looping)
    : length(clipLength), loop(looping) {
    name = std::move(clipName);
}

void AnimationClip::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("length", length);
    r.Field("loop", loop);
    r.Field("wrapMode", wrapMode);
    r.Field("events", events);
    r.Field("curves", curves);
    r.Field("transformCurves", transformCurves);
}

void AnimationClip::OnLoaded() {
    for (auto& c : curves) SortKeys(c.keys);
    for (auto& c : transformCurves) SortKeys(c.keys);
    // Runs after the sorting because LastKeyTime reads just the final key of each curve. Events
    // don't count, so a clip with events alone and no length stays at 0.
    if (length <= 0) length = LastKeyTime();
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    return AddEvent(e);
}

AnimationClip& AnimationClip::AddEvent(const AnimationEvent& e) {
    events.push_back(e);
    return *this;
}

AnimationClip& AnimationClip::AddCurve(std::string channel, std::vector<Keyframe> keys) {
    SortKeys(keys);
    curves.push_back(FloatCurve{std::move(channel), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddTransformCurve(std::string path, TransformProperty property,
                                                std::vector<VectorKeyframe> keys) {
    SortKeys(keys);
    transformCurves.push_back(TransformCurve{std::move(path), property, std::move(keys)});
    return *this;
}

WrapMode AnimationClip::EffectiveWrapMode() const {
    // An explicit wrap mode wins over the loop flag, which decides only under Default.
    if (wrapMode != WrapMode::Default) return wrapMode;
    return loop ? WrapMode::Loop : WrapMode::Once;
}

float AnimationClip::LastKeyTime() const {
    float t = 0;
    for (auto& c : curves)
        if (!c.keys.empty()) t = std::max(t, c.keys.back().time);
    for (auto& c : transformCurves)
        if (!c.keys.empty()) t = std::max(t, c.keys.back().time);
    return t;
}

void InlineClip::Reflect(Reflector& r) {
    // Creates the clip on first use and reflects its fields straight into the holder's data, with
    // no nested object. An existing clip is filled in place, so other holders of the same pointer
    // see the change.
    if (!clip) clip = std::make_shared<AnimationClip>();
    clip->Reflect(r);
}

}  // namespace engine
