#pragma once
// A timeline: tracks of clips laid out in time. Camera-shot tracks make a virtual
// camera live while a clip is active (the camera comes from an exposed reference that
// each player binds); transform tracks key an object's pose; activation tracks keep an
// object active while a clip covers the time.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

namespace engine {

enum class TimelineTrackType { Camera, Transform, Activation };

template <>
struct EnumNames<TimelineTrackType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Camera", "Transform", "Activation"}, 0};
        return info;
    }
};

/// What an activation track leaves behind when the timeline stops.
enum class ActivationPostPlayback { LeaveAsIs, Active, Inactive, Revert };

template <>
struct EnumNames<ActivationPostPlayback> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"LeaveAsIs", "Active", "Inactive", "Revert"}, 0};
        return info;
    }
};

struct TimelineClip {
    float start = 0;
    float duration = 1;
    /// Shown name ("当前相机" marks a shot meant to start from the live camera).
    std::string displayName;
    /// Camera shots: the exposed reference naming the virtual camera's object.
    std::string exposedName;
    void Reflect(Reflector& r);
    float end() const { return start + duration; }
    bool Covers(double t) const { return t >= start && t <= end(); }
};

struct TimelineTrack {
    /// Track name; players bind objects to tracks by it.
    std::string name;
    TimelineTrackType type = TimelineTrackType::Camera;
    std::vector<TimelineClip> clips;
    /// Transform tracks: keys over timeline time, paths relative to the bound object.
    std::vector<TransformCurve> curves;
    ActivationPostPlayback postPlaybackState = ActivationPostPlayback::LeaveAsIs;
    bool muted = false;
    void Reflect(Reflector& r);
    /// End of the last clip or key.
    float End() const;
};

class TimelineAsset : public Asset {
public:
    /// Seconds; 0 means the end of the last clip or key.
    float duration = 0;
    std::vector<TimelineTrack> tracks;

    void Reflect(Reflector& r) override;
    void OnLoaded() override;
    float Duration() const;

    TimelineTrack& AddTrack(std::string trackName, TimelineTrackType type);
    /// Adds a camera-shot clip to a camera track.
    TimelineClip& AddShot(TimelineTrack& track, float start, float length, std::string displayName,
                          std::string exposedName);
    TimelineTrack* FindTrack(const std::string& trackName);
};

}  // namespace engine
