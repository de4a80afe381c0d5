#pragma once
// An animation clip: a length, a loop flag, named events at times, float channels
// for the character pose and transform keys for the legacy clip player.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

/// A method call raised when a clip's playback passes `time` (seconds into the clip).
/// The parameter passed is the one that fits the method's argument type.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int32_t intParameter = 0;
    std::string stringParameter;
    void Reflect(Reflector& r);
};

struct Keyframe {
    float time = 0;
    float value = 0;
    void Reflect(Reflector& r);
};

/// A named float channel keyed over time, sampled linearly between keys.
struct FloatCurve {
    std::string channel;
    std::vector<Keyframe> keys;
    void Reflect(Reflector& r);
    /// Value at `t`; holds the first and last key outside the keyed range (0 with no keys).
    float Evaluate(float t) const;
};

/// Which part of a transform a curve drives (rotation is keyed as Euler angles, degrees).
enum class TransformProperty { Position, Rotation, Scale };

template <>
struct EnumNames<TransformProperty> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Position", "Rotation", "Scale"}, 0};
        return info;
    }
};

struct VectorKeyframe {
    float time = 0;
    Vector3 value{0};
    void Reflect(Reflector& r);
};

/// Local position, rotation or scale of the object itself (empty path) or of a child path.
struct TransformCurve {
    std::string path;
    TransformProperty property = TransformProperty::Position;
    std::vector<VectorKeyframe> keys;
    void Reflect(Reflector& r);
    Vector3 Evaluate(float t) const;
};

/// How the legacy player treats the clip's end (Default follows the loop flag).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

template <>
struct EnumNames<WrapMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Default", "Once", "Loop", "PingPong", "ClampForever"}, 0};
        return info;
    }
};

class AnimationClip : public Asset {
public:
    /// Seconds; when left at 0 in data it becomes the time of the last key.
    float length = 0;
    bool loop = false;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationEvent> events;
    std::vector<FloatCurve> curves;
    std::vector<TransformCurve> transformCurves;

    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, bool looping = false);

    void Reflect(Reflector& r) override;
    void OnLoaded() override;

    /// Adds an event; returns the clip for chaining.
    AnimationClip& AddEvent(float time, std::string functionName);
    AnimationClip& AddEvent(const AnimationEvent& e);
    /// Adds a float channel keyed with (time, value) pairs.
    AnimationClip& AddCurve(std::string channel, std::vector<Keyframe> keys);
    AnimationClip& AddTransformCurve(std::string path, TransformProperty property, std::vector<VectorKeyframe> keys);

    /// The effective wrap mode for the legacy player.
    WrapMode EffectiveWrapMode() const;
    /// Time of the last key of any curve.
    float LastKeyTime() const;
};

/// A clip written inline inside another asset or component (a list element in data).
struct InlineClip {
    std::shared_ptr<AnimationClip> clip;
    void Reflect(Reflector& r);
};

}  // namespace engine
