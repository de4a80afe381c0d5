/*
 * Runs a timeline: Advance moves the clock, and Evaluate applies camera shots, transform curves
 * and object activation for the current time. Playback has two flags: playState says whether the
 * clock runs, while graphActive stays true through a pause and marks that there is something for
 * Stop to end. Camera shots are held as an override on a CameraBrain until ReleaseShots, and the
 * active flags that objects had beforehand are recorded until Stop deals with them.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/CameraBrain.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void ExposedReference::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("value", value);
}

void TrackBinding::Reflect(Reflector& r) {
    r.Field("track", track);
    r.Field("target", target);
}

void PlayableDirector::Reflect(Reflector& r) {
    r.Field("playableAsset", playableAsset);
    r.Field("playOnAwake", playOnAwake);
    r.Field("extrapolationMode", extrapolationMode);
    r.Field("timeUpdateMode", timeUpdateMode);
    r.Field("initialTime", initialTime);
    r.Field("references", references);
    r.Field("bindings", bindings);
    r.Field("played", played);
    r.Field("paused", paused);
    r.Field("stopped", stopped);
    r.Method("Play", static_cast<void (PlayableDirector::*)()>(&PlayableDirector::Play));
    r.Method("Pause", &PlayableDirector::Pause);
    r.Method("Resume", &PlayableDirector::Resume);
    r.Method("Stop", &PlayableDirector::Stop);
    r.Method("Evaluate", &PlayableDirector::Evaluate);
}

void PlayableDirector::Start() {
    if (playOnAwake && playableAsset) {
        // Only this automatic start and Stop set the time to initialTime; a direct call to Play
        // goes on from currentTime.
        currentTime = initialTime;
        Play();
    }
}

void PlayableDirector::OnEnable() {
    if (auto* s = AnimationSystem::Of(this)) s->directors.Add(this);
}

void PlayableDirector::OnDisable() {
    if (auto* s = AnimationSystem::Of(this)) s->directors.Remove(this);
    // Disabling gives up the camera but keeps the time, the play state and the activation records,
    // so playback can go on once the component is enabled again.
    ReleaseShots();
}

void PlayableDirector::OnDestroy() { ReleaseShots(); }

// ---------------------------------------------------------------- control

void PlayableDirector::Play() {
    if (!playableAsset) {
        Log::Error("PlayableDirector on '" + name() + "': Play with no timeline asset");
        return;
    }
    // A second Play during playback does nothing, so played isn't raised twice.
    if (playState == PlayState::Playing) return;
    playState = PlayState::Playing;
    graphActive = true;
    HoldThisFrame();
    // The pose for the start time is applied before listeners hear of the start.
    Evaluate();
    played.Invoke(this);
}

void PlayableDirector::HoldThisFrame() {
    // Like a tween, a timeline started during a frame shows its start time in that frame:
    // the frame's time had already passed when it began.
    Engine* e = gameObject() ? gameObject()->GetEngine() : nullptr;
    auto* s = AnimationSystem::Of(this);
    // Advance skips the frame stored here. If the animation step has already run in this frame, no
    // hold is needed, and -1 means none.
    holdFrame = e && s && !s->AnimatedThisFrame(*e) ? e->time.frameCount : -1;
}

void PlayableDirector::Play(std::shared_ptr<TimelineAsset> asset) {
    if (asset != playableAsset) {
        // Stop must come before the swap, because restoring activation reads the tracks of the old
        // asset. Passing the asset already in use skips this and simply continues.
        Stop();
        playableAsset = std::move(asset);
    }
    Play();
}

void PlayableDirector::Pause() {
    if (playState != PlayState::Playing) return;
    playState = PlayState::Paused;
    paused.Invoke(this);
}

void PlayableDirector::Resume() {
    // After Stop there is nothing to resume. A bare Evaluate also sets graphActive, so Resume can
    // start the clock from there.
    if (!graphActive || playState == PlayState::Playing) return;
    playState = PlayState::Playing;
    HoldThisFrame();
    played.Invoke(this);
}

void PlayableDirector::Stop() {
    // Remembered because the flag is cleared before the event is decided: stopping an inactive
    // director raises nothing. The event comes last, so a listener that calls Play meets a
    // director already released and rewound.
    bool wasActive = graphActive;
    playState = PlayState::Paused;
    graphActive = false;
    ReleaseShots();
    RestoreActivation();
    currentTime = initialTime;
    if (wasActive) stopped.Invoke(this);
}

void PlayableDirector::Advance(float scaledDt, float unscaledDt) {
    if (playState != PlayState::Playing || !playableAsset) return;
    // In this mode the clock doesn't move here; a pose appears only when Evaluate is called.
    if (timeUpdateMode == DirectorUpdateMode::Manual) return;
    if (holdFrame >= 0 && holdFrame == gameObject()->GetEngine()->time.frameCount) return;
    currentTime += timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? unscaledDt : scaledDt;
    double end = duration();
    if (currentTime < end) {
        Evaluate();
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            // The state stays Playing, so the end pose is applied again on each following step.
            currentTime = end;
            Evaluate();
            break;
        case DirectorWrapMode::Loop:
            // The overshoot is kept so the loop doesn't lose time: with an end of 4, a time of 4.1
            // becomes 0.1. The check avoids fmod by zero, which gives NaN.
            currentTime = end > 0 ? std::fmod(currentTime, end) : 0.0;
            Evaluate();
            break;
        case DirectorWrapMode::None:
            currentTime = end;
            // Shows the end pose before stopping. Stop rewinds the clock without evaluating again,
            // so transforms keep their final values.
            Evaluate();
            Stop();
            break;
    }
}

// ---------------------------------------------------------------- bindings

void PlayableDirector::SetReferenceValue(const std::string& exposedName, GameObject* value) {
    // Updates an existing entry in place so that a name set through here gets no second entry; the
    // getter returns the first match.
    for (auto& r : references) {
        if (r.name == exposedName) {
            r.value.Reset(value);
            return;
        }
    }
    references.push_back(ExposedReference{exposedName, Ref<GameObject>(value)});
}

GameObject* PlayableDirector::GetReferenceValue(const std::string& exposedName) const {
    for (auto& r : references)
        if (r.name == exposedName) return r.value.Get();
    return nullptr;
}

void PlayableDirector::ClearReferenceValue(const std::string& exposedName) {
    std::erase_if(references, [&](const ExposedReference& r) { return r.name == exposedName; });
}

void PlayableDirector::SetGenericBinding(const std::string& trackName, GameObject* target) {
    for (auto& b : bindings) {
        if (b.track == trackName) {
            b.target.Reset(target);
            return;
        }
    }
    bindings.push_back(TrackBinding{trackName, Ref<GameObject>(target)});
}

GameObject* PlayableDirector::GetGenericBinding(const std::string& trackName) const {
    for (auto& b : bindings)
        if (b.track == trackName) return b.target.Get();
    return nullptr;
}

// ---------------------------------------------------------------- evaluation

void PlayableDirector::Evaluate() {
    if (!playableAsset) return;
    // Evaluating can take a camera override or switch objects, so even without Play there may be
    // something for Stop to undo.
    graphActive = true;
    // Only the sampling time is clamped; currentTime itself stays as it was.
    double t = std::clamp(currentTime, 0.0, duration());
    EvaluateCamera(t);
    for (auto& track : playableAsset->tracks) {
        if (track.muted) continue;
        if (track.type == TimelineTrackType::Transform) EvaluateTransforms(track, t);
        else if (track.type == TimelineTrackType::Activation) EvaluateActivation(track, t);
    }
}

// Tries the object bound to the track, then the main camera, then the first live brain the
// AnimationSystem knows. A bound object without a CameraBrain falls through to the next choice.
CameraBrain* PlayableDirector::BrainFor(const TimelineTrack& track) const {
    if (GameObject* bound = GetGenericBinding(track.name))
        if (auto* b = bound->GetComponent<CameraBrain>()) return b;
    if (Camera* cam = Camera::main())
        if (auto* b = cam->GetComponent<CameraBrain>()) return b;
    if (auto* s = AnimationSystem::Of(this))
        for (auto& b : s->brains.Snapshot())
            if (b) return b.Get();
    return nullptr;
}

void PlayableDirector::EvaluateCamera(double t) {
    // The last camera track with a shot at `t` decides; overlapping shots cross-fade.
    CameraBrain* brain = nullptr;
    VirtualCamera* from = nullptr;
    VirtualCamera* to = nullptr;
    float weight = 0;
    bool any = false;
    for (auto& track : playableAsset->tracks) {
        if (track.muted || track.type != TimelineTrackType::Camera) continue;
        const TimelineClip* first = nullptr;
        const TimelineClip* second = nullptr;
        for (auto& c : track.clips) {
            if (!c.Covers(t)) continue;
            // With two shots covering t, first ends up as the one that starts earlier, whatever
            // their order in the list.
            if (!first || c.start < first->start) {
                second = first;
                first = &c;
            } else if (!second || c.start > second->start) {
                second = &c;
            }
        }
        if (!first) continue;
        auto camOf = [&](const TimelineClip* c) -> VirtualCamera* {
            GameObject* go = c ? GetReferenceValue(c->exposedName) : nullptr;
            return go ? go->GetComponent<VirtualCamera>() : nullptr;
        };
        // Set even when no camera can be found for the shot, and each later track with a shot
        // replaces the brain, cameras and weight of the earlier one.
        any = true;
        brain = BrainFor(track);
        // Blends only across a real overlap, which also keeps the divisor positive. With shots at
        // 0 to 5 and 4 to 8, time 4.25 gives (4.25 - 4) / (5 - 4) = 0.25 towards the second.
        if (second && second->start > first->start && first->end() > second->start) {
            from = camOf(first);
            to = camOf(second);
            weight = float((t - second->start) / (first->end() - second->start));
        } else {
            from = nullptr;
            // Two shots with the same start don't blend: the second one is shown at full weight.
            to = camOf(second ? second : first);
            weight = 1;
        }
    }
    if (!any || !brain || (!from && !to)) {
        ReleaseShots();
        return;
    }
    if (overrideBrain.Get() != brain) {
        // The id belongs to the brain that issued it, so the old brain is released first and the
        // new one is asked with -1.
        ReleaseShots();
        overrideBrain.Reset(brain);
    }
    overrideId = brain->SetCameraOverride(overrideId, from, to, weight);
}

// Safe to repeat: the first call empties the brain reference and the id, and later calls find
// nothing to release. Stop, disabling and destruction can therefore all call it.
void PlayableDirector::ReleaseShots() {
    if (CameraBrain* b = overrideBrain.Get()) b->ReleaseCameraOverride(overrideId);
    overrideBrain.Reset();
    overrideId = -1;
}

// Curve values are written directly, with no weights or mixing with the current pose, so if two
// tracks drive the same property the later one in the list wins.
void PlayableDirector::EvaluateTransforms(const TimelineTrack& track, double t) {
    GameObject* bound = GetGenericBinding(track.name);
    if (!bound) return;
    for (auto& curve : track.curves) {
        Transform* tf = curve.path.empty() ? bound->transform() : bound->transform()->Find(curve.path);
        if (!tf || curve.keys.empty()) continue;
        Vector3 v = curve.Evaluate(float(t));
        switch (curve.property) {
            case TransformProperty::Position: tf->SetLocalPosition(v); break;
            case TransformProperty::Rotation: tf->SetLocalRotation(math::Euler(v)); break;
            case TransformProperty::Scale: tf->SetLocalScale(v); break;
        }
    }
}

void PlayableDirector::EvaluateActivation(const TimelineTrack& track, double t) {
    GameObject* bound = GetGenericBinding(track.name);
    if (!bound) return;
    bool known = std::any_of(activations.begin(), activations.end(),
                             [&](const ActivationRecord& a) { return a.target.Get() == bound; });
    // The record is made before the first SetActive below and never overwritten during playback,
    // so it holds the state from before the timeline. Tracks bound to the same object share one
    // record.
    if (!known) activations.push_back(ActivationRecord{Ref<GameObject>(bound), bound->activeSelf()});
    bool on = std::any_of(track.clips.begin(), track.clips.end(), [&](const TimelineClip& c) {
        // Half-open so back-to-back clips do not flicker and the end switches off.
        return t >= c.start && t < c.end();
    });
    if (bound->activeSelf() != on) bound->SetActive(on);
}

// Gives each activation track's object the state its track asks for after playback. The objects
// are found through the current bindings, and the records are consulted only for Revert.
void PlayableDirector::RestoreActivation() {
    if (!playableAsset) {
        activations.clear();
        return;
    }
    for (auto& track : playableAsset->tracks) {
        if (track.type != TimelineTrackType::Activation) continue;
        GameObject* bound = GetGenericBinding(track.name);
        if (!bound) continue;
        auto it = std::find_if(activations.begin(), activations.end(),
                               [&](const ActivationRecord& a) { return a.target.Get() == bound; });
        switch (track.postPlaybackState) {
            case ActivationPostPlayback::LeaveAsIs: break;
            case ActivationPostPlayback::Active: bound->SetActive(true); break;
            case ActivationPostPlayback::Inactive: bound->SetActive(false); break;
            case ActivationPostPlayback::Revert:
                // Without a record the timeline never switched this object, so it is left alone.
                if (it != activations.end()) bound->SetActive(it->wasActive);
                break;
        }
    }
    // Emptied so that the next run records the states it finds then.
    activations.clear();
}

}  // namespace engine
