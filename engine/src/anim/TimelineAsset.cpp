/*
 * Holds the data of a timeline, tracks with clips and curves, and works out its length. It also
 * offers helpers to build one in code.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>

namespace engine {

void TimelineClip::Reflect(Reflector& r) {
    r.Field("start", start);
    r.Field("duration", duration);
    r.Field("displayName", displayName);
    r.Field("exposedName", exposedName);
}

void TimelineTrack::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("type", type);
    r.Field("clips", clips);
    r.Field("curves", curves);
    r.Field("postPlaybackState", postPlaybackState);
    r.Field("muted", muted);
}

// Takes the last key of each curve as its latest, which holds only when keys are in time order, as
// OnLoaded leaves them. A track without content ends at 0.
float TimelineTrack::End() const {
    float end = 0;
    for (auto& c : clips) end = std::max(end, c.end());
    for (auto& c : curves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    return end;
}

void TimelineAsset::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("duration", duration);
    r.Field("tracks", tracks);
}

void TimelineAsset::OnLoaded() {
    for (auto& t : tracks)
        for (auto& c : t.curves)
            std::stable_sort(c.keys.begin(), c.keys.end(),
                             [](const VectorKeyframe& a, const VectorKeyframe& b) { return a.time < b.time; });
}

float TimelineAsset::Duration() const {
    // A positive duration overrides the content, even if shorter; otherwise tracks ending at 3 and
    // 5 give 5. Muted tracks count too.
    if (duration > 0) return duration;
    float end = 0;
    for (auto& t : tracks) end = std::max(end, t.End());
    return end;
}

TimelineTrack& TimelineAsset::AddTrack(std::string trackName, TimelineTrackType type) {
    TimelineTrack t;
    t.name = std::move(trackName);
    t.type = type;
    tracks.push_back(std::move(t));
    // Refers to the stored element, not the local, so the caller can go on filling it.
    return tracks.back();
}

TimelineClip& TimelineAsset::AddShot(TimelineTrack& track, float start, float length, std::string displayName,
                                     std::string exposedName) {
    TimelineClip c;
    c.start = start;
    c.duration = length;
    c.displayName = std::move(displayName);
    c.exposedName = std::move(exposedName);
    track.clips.push_back(std::move(c));
    return track.clips.back();
}

TimelineTrack* TimelineAsset::FindTrack(const std::string& trackName) {
    for (auto& t : tracks)
        if (t.name == trackName) return &t;
    return nullptr;
}

}  // namespace engine
