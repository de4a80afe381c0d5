#pragma once
// Plays a timeline asset on the scene: camera shots through the camera brain,
// transform keys and activation on bound objects. Time runs in game time (or real
// time) while playing; it can be set and evaluated at any time, also while paused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TimelineAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

enum class PlayState { Paused, Playing };
/// What happens at the end: hold the last frame, start over, or stop.
enum class DirectorWrapMode { Hold, Loop, None };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };

template <>
struct EnumNames<DirectorWrapMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Hold", "Loop", "None"}, 0};
        return info;
    }
};

template <>
struct EnumNames<DirectorUpdateMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"GameTime", "UnscaledGameTime", "Manual"}, 0};
        return info;
    }
};

/// An exposed reference's value on this player: a name the timeline's clips use.
struct ExposedReference {
    std::string name;
    Ref<GameObject> value;
    void Reflect(Reflector& r);
};

/// The object a track drives on this player.
struct TrackBinding {
    std::string track;
    Ref<GameObject> target;
    void Reflect(Reflector& r);
};

class PlayableDirector : public Component {
public:
    std::shared_ptr<TimelineAsset> playableAsset;
    bool playOnAwake = false;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    double initialTime = 0;
    std::vector<ExposedReference> references;
    std::vector<TrackBinding> bindings;

    Event<PlayableDirector*> played;
    Event<PlayableDirector*> paused;
    /// Raised when the player stops (Stop, or the end with wrap mode None).
    Event<PlayableDirector*> stopped;

    PlayableDirector() = default;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts or continues playing from the current time and evaluates at once.
    void Play();
    void Play(std::shared_ptr<TimelineAsset> asset);
    void Pause();
    void Resume();
    /// Stops, takes back camera shots and activation, and rewinds to the initial time.
    void Stop();
    /// Applies every track at the current time.
    void Evaluate();

    double time() const { return currentTime; }
    /// Sets the time (no evaluation until the next frame played or Evaluate()).
    void SetTime(double t) { currentTime = t; }
    double duration() const { return playableAsset ? playableAsset->Duration() : 0.0; }
    PlayState state() const { return playState; }

    void SetReferenceValue(const std::string& exposedName, GameObject* value);
    /// The bound object for an exposed name (null when unset or gone).
    GameObject* GetReferenceValue(const std::string& exposedName) const;
    void ClearReferenceValue(const std::string& exposedName);
    void SetGenericBinding(const std::string& trackName, GameObject* target);
    GameObject* GetGenericBinding(const std::string& trackName) const;

    /// Moves time on while playing; called by the animation system.
    void Advance(float scaledDt, float unscaledDt);

private:
    struct ActivationRecord {
        Ref<GameObject> target;
        bool wasActive;
    };
    void EvaluateCamera(double t);
    void EvaluateTransforms(const TimelineTrack& track, double t);
    void EvaluateActivation(const TimelineTrack& track, double t);
    void ReleaseShots();
    void RestoreActivation();
    CameraBrain* BrainFor(const TimelineTrack& track) const;
    void HoldThisFrame();

    PlayState playState = PlayState::Paused;
    double currentTime = 0;
    bool graphActive = false;
    Ref<CameraBrain> overrideBrain;
    int overrideId = -1;
    std::vector<ActivationRecord> activations;
    int64_t holdFrame = -1;  // started in this frame before the animation step: stays put
};

}  // namespace engine
