/*
 * Connects audio sources and listeners to a backend that does the playing. Prepare loads each clip
 * file once and caches its handle, and MixFor turns the positions of a source and the listener
 * into gain and pan. Sources register themselves when they start a voice; OnLateUpdate then
 * follows them, clears ended voices, refreshes the mix of moving ones and drops those that have
 * gone silent. The registered flag on a source mirrors its place in the list, so the two must
 * change together.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

// A null backend is replaced by the silent one, so the other methods can use the mixer without
// checking it.
AudioSystem::AudioSystem(std::unique_ptr<IAudioBackend> backend, std::filesystem::path resourcesRoot)
    : mixer(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()), root(std::move(resourcesRoot)) {}

AudioSystem::~AudioSystem() {
    // Clearing the flag keeps a source that outlives the system from trying to unregister in its
    // destructor.
    for (AudioSource* s : sources) s->registered = false;
    for (auto& [file, l] : loaded) mixer->UnloadClip(l.handle);
}

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<AudioSystem>() : nullptr;
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    auto clip = AudioClip::Load(root, path);
    // Preparing here loads the file ahead of the first Play. A failure is logged by Prepare, but
    // the clip is still returned.
    if (clip) Prepare(*clip);
    return clip;
}

// Returns the backend handle for the clip's file, or 0 when there is none. Clips that share a file
// share one handle. A failed load is not cached, so the next call tries again and may log again.
AudioClipHandle AudioSystem::Prepare(AudioClip& clip) {
    const std::string& label = clip.path.empty() ? clip.name : clip.path;
    if (clip.file.empty()) {
        Log::Error("audio: clip \"" + label + "\" has no audio file (looked for .wav and .ogg below " +
                   root.string() + ")");
        return 0;
    }
    auto it = loaded.find(clip.file);
    if (it == loaded.end()) {
        AudioClipInfo info = mixer->LoadClip(clip.file);
        // With no sound device the run is silent by design; the backend said so once.
        if (info.handle == 0 && info.silent) return 0;
        if (info.handle == 0) {
            Log::Error("audio: clip \"" + label + "\" cannot be loaded from " + clip.file + ": " +
                       (info.error.empty() ? "unknown error" : info.error));
            return 0;
        }
        it = loaded.emplace(clip.file, Loaded{info.handle, info.length}).first;
    }
    // A negative length means the backend does not know it, as with the silent one; the clip then
    // keeps the length it has.
    if (it->second.length >= 0) clip.SetLength(it->second.length);
    return it->second.handle;
}

void AudioSystem::SetMasterVolume(float volume) {
    master = std::clamp(volume, 0.0f, 1.0f);
    mixer->SetMasterVolume(master);
}

// Gain falls as near distance over distance, and blend fades between plain stereo and the fully
// positioned result. With near 1, far 10, blend 0.5 and a listener-space offset of (3, 0, 4), the
// distance is 5, so the positioned gain is 0.2 and the pan 0.6; the result is gain 0.6 and pan
// 0.3.
SpatialMix AudioSystem::Spatialize(const Vector3& sourcePos, const Vector3& listenerPos, const Quaternion& listenerRot,
                                   float spatialBlend, float minDistance, float maxDistance) {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend <= 0) return {};
    const Vector3 offset = sourcePos - listenerPos;
    const float distance = glm::length(offset);
    // The floor keeps the division below from meeting a zero near distance, and far is raised to
    // at least near.
    const float nearD = std::max(minDistance, 1e-3f);
    const float farD = std::max(maxDistance, nearD);
    // Past the far distance the gain stops falling instead of reaching zero: near 1 and far 10
    // give 0.1 at 50 units as well as at 10.
    const float positioned = distance <= nearD ? 1.0f : nearD / std::min(distance, farD);
    float pan = 0;
    // A source on top of the listener has no direction; it stays centred and the division by
    // distance is skipped.
    if (distance > 1e-4f) {
        // The sideways share of the direction, in the listener's own frame.
        const Vector3 local = glm::inverse(listenerRot) * offset;
        pan = std::clamp(local.x / distance, -1.0f, 1.0f);
    }
    return {1.0f + (positioned - 1.0f) * blend, pan * blend};
}

SpatialMix AudioSystem::MixFor(const AudioSource& source) const {
    AudioListener* l = listener();
    // With no listener there is nothing to be positioned against: plain stereo.
    if (source.blend <= 0 || !l) return {};
    return Spatialize(source.transform()->position(), l->transform()->position(), l->transform()->rotation(),
                      source.blend, source.nearDistance, source.farDistance);
}

// The sent mix is remembered so that OnLateUpdate can tell whether anything has changed since.
void AudioSystem::ApplyMix(AudioSource& source) {
    SpatialMix mix = MixFor(source);
    source.lastGain = mix.gain;
    source.lastPan = mix.pan;
    if (source.voice >= 0) {
        mixer->SetVolume(source.voice, source.gain * mix.gain);
        mixer->SetPan(source.voice, mix.pan);
    }
    for (const AudioSource::OneShot& s : source.oneShots) {
        mixer->SetVolume(s.voice, source.gain * s.volumeScale * mix.gain);
        mixer->SetPan(s.voice, mix.pan);
    }
}

void AudioSystem::OnLateUpdate(Engine& engine, float) {
    const float dt = engine.time.unscaledDeltaTime;
    if (!listenersScanned) {
        // Listeners enabled before this system was added never registered.
        listenersScanned = true;
        for (AudioListener* l : engine.FindObjectsOfType<AudioListener>()) Register(l);
    }
    // The backend moves on first, so voices that ended in this frame are already seen as finished
    // below.
    mixer->Update(dt);
    for (size_t i = 0; i < sources.size(); ++i) {
        AudioSource& s = *sources[i];
        if (s.voice >= 0 && !mixer->IsPlaying(s.voice)) {
            s.voice = -1;
            s.playTime = 0;
            s.paused = false;
        }
        std::erase_if(s.oneShots, [&](const AudioSource::OneShot& o) { return !mixer->IsPlaying(o.voice); });
        if (s.voice >= 0 && !s.paused) {
            s.playTime += dt;
            // Looping time wraps at the clip length: 2.5 seconds into a 2-second clip becomes 0.5.
            if (s.looping && s.clipLength > 0) s.playTime = std::fmod(s.playTime, double(s.clipLength));
        }
        if (s.blend > 0 && !s.paused && (s.voice >= 0 || !s.oneShots.empty())) {
            SpatialMix now = MixFor(s);
            if (now.gain != s.lastGain || now.pan != s.lastPan) ApplyMix(s);
        }
        // Destroy only marks and queues the object, so the source list does not change under this
        // loop.
        if (s.removeWhenDone && s.voice < 0 && s.oneShots.empty() && !s.gameObject()->IsDestroying())
            engine.Destroy(s.gameObject());
    }
    // Silent sources leave the list until they play again.
    std::erase_if(sources, [](AudioSource* s) {
        // Sources waiting for removal stay listed. For the rest the flag is cleared along with the
        // entry, or the next Play could not register them again.
        if (s->voice >= 0 || !s->oneShots.empty() || s->removeWhenDone) return false;
        s->registered = false;
        return true;
    });
}

void AudioSystem::Register(AudioSource* source) {
    if (source->registered) return;
    source->registered = true;
    sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    if (!source->registered) return;
    source->registered = false;
    std::erase(sources, source);
}

void AudioSystem::Register(AudioListener* l) {
    if (std::find(listeners.begin(), listeners.end(), l) == listeners.end()) listeners.push_back(l);
}

void AudioSystem::Unregister(AudioListener* l) { std::erase(listeners, l); }

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
}

}  // namespace engine
