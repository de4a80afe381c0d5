#pragma once
// The legacy clip player (doors and simple props): named clips of transform keys on
// the object or its child paths, each with its own playing state (time, speed,
// weight). Play switches to a clip, CrossFade blends into it; a negative speed runs a
// clip backwards. Advanced by the AnimationSystem in step 6 of the frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

/// The playing state of one clip of a LegacyAnimation.
class AnimationState {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    /// Seconds into the clip; Play keeps it, so setting it to `length()` and playing
    /// with a negative speed runs the clip from its end.
    float time = 0;
    float speed = 1;
    float weight = 0;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Once;

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }

private:
    friend class LegacyAnimation;
    float fadeTarget = 0;
    float fadeRate = 0;  // weight per second towards fadeTarget; 0: none
};

class LegacyAnimation : public Component {
public:
    std::vector<InlineClip> clips;
    /// The clip Play() with no name starts (the first clip when empty).
    std::string clip;
    bool playAutomatically = false;

    LegacyAnimation() = default;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Adds a clip under its own name (or `clipName`).
    void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& clipName = "");
    /// The state of a clip by name, or null.
    AnimationState* GetState(const std::string& clipName);
    AnimationState* operator[](const std::string& clipName) { return GetState(clipName); }
    int GetClipCount() const { return int(states.size()); }

    /// Plays the default clip; false when there is none.
    bool Play();
    /// Plays a clip, stopping the others; false when it does not exist.
    bool Play(const std::string& clipName);
    /// Play(name) for data-bound calls.
    void PlayByName(const std::string& clipName);
    /// Fades the clip in and the others out over `fadeLength` seconds.
    void CrossFade(const std::string& clipName, float fadeLength = 0.3f);
    /// Stops every clip and rewinds it.
    void Stop();
    void Stop(const std::string& clipName);
    bool IsPlaying(const std::string& clipName) const;
    bool isPlaying() const;
    /// Writes the current pose of the playing clips to the transforms now.
    void Sample();

    /// Advances by `dt` seconds and writes the pose.
    void Advance(float dt);

private:
    void BuildStates();
    void Apply();
    std::vector<std::unique_ptr<AnimationState>> states;
};

}  // namespace engine
