/*
 * Plays clips for one scene object through a main voice, which Play restarts, and a list of
 * one-shot voices that may overlap it. Volume and blend are clamped here, AudioSystem works out
 * the distance gain and pan, and its backend handles the voices. A source registers once a voice
 * has started, which is what gets it followed each frame, and OnDisable stops its voices and
 * unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSource::~AudioSource() {
    // Normally OnDestroy has unregistered already; this covers a source never attached.
    if (!registered) return;
    if (AudioSystem* s = System()) s->Unregister(this);
}

AudioSystem* AudioSource::System() const {
    Engine* e = gameObject() ? gameObject()->GetEngine() : nullptr;
    return e ? e->GetSubsystem<AudioSystem>() : nullptr;
}

void AudioSource::SetVolume(float value) {
    gain = std::clamp(value, 0.0f, 1.0f);
    // The clamped value is kept either way; without a registered source there is no running voice
    // to adjust, and the next Play picks it up.
    if (AudioSystem* s = System(); s && registered) s->ApplyMix(*this);
}

void AudioSource::SetSpatialBlend(float value) {
    blend = std::clamp(value, 0.0f, 1.0f);
    if (AudioSystem* s = System(); s && registered) s->ApplyMix(*this);
}

void AudioSource::Play() {
    AudioSystem* s = System();
    if (!s) return;
    // The old main voice is stopped before anything can fail, so a Play without a usable clip
    // leaves the main voice silent. One-shots carry on.
    if (voice >= 0) s->backend().Stop(voice);
    voice = -1;
    playTime = 0;
    paused = false;
    if (!clipAsset) return;
    AudioClipHandle handle = s->Prepare(*clipAsset);
    if (!handle) return;
    // Read after Prepare, which may just have set the clip's length.
    clipLength = clipAsset->length();
    SpatialMix mix = s->MixFor(*this);
    // A gain of 0.5 with a distance gain of 0.2 starts the voice at 0.1.
    voice = s->backend().Play(handle, {gain * mix.gain, mix.pan, looping, blend > 0});
    lastGain = mix.gain;
    lastPan = mix.pan;
    if (voice >= 0) s->Register(this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    AudioSystem* s = System();
    if (!s || !oneShotClip) return;
    AudioClipHandle handle = s->Prepare(*oneShotClip);
    if (!handle) return;
    SpatialMix mix = s->MixFor(*this);
    AudioVoice v = s->backend().Play(handle, {gain * volumeScale * mix.gain, mix.pan, false, blend > 0});
    if (v < 0) return;
    // The scale is kept with the voice because ApplyMix has to multiply it in again whenever gain
    // or position changes.
    oneShots.push_back({v, volumeScale});
    s->Register(this);
}

void AudioSource::StopVoices(AudioSystem* s) {
    if (s) {
        if (voice >= 0) s->backend().Stop(voice);
        for (const OneShot& o : oneShots) s->backend().Stop(o.voice);
    }
    // The local state is reset even without an audio system, so no stale voice number is left
    // behind.
    voice = -1;
    oneShots.clear();
    playTime = 0;
    paused = false;
}

void AudioSource::Stop() { StopVoices(System()); }

void AudioSource::Pause() {
    AudioSystem* s = System();
    if (!s || paused || (voice < 0 && oneShots.empty())) return;
    paused = true;
    if (voice >= 0) s->backend().Pause(voice);
    for (const OneShot& o : oneShots) s->backend().Pause(o.voice);
}

void AudioSource::UnPause() {
    AudioSystem* s = System();
    if (!s || !paused) return;
    paused = false;
    if (voice >= 0) s->backend().Resume(voice);
    for (const OneShot& o : oneShots) s->backend().Resume(o.voice);
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = System();
    if (!s || paused) return false;
    // A voice number may outlast its sound until the next late update, so the backend is asked as
    // well.
    if (voice >= 0 && s->backend().IsPlaying(voice)) return true;
    return std::any_of(oneShots.begin(), oneShots.end(),
                       [&](const OneShot& o) { return s->backend().IsPlaying(o.voice); });
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume) {
    Engine* e = Engine::Current();
    AudioSystem* s = e ? e->GetSubsystem<AudioSystem>() : nullptr;
    if (!s || !clip) return;
    GameObject* go = e->CreateGameObject("One shot audio");
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    // The fields come before Play, which reads them when it starts the voice.
    source->clipAsset = clip;
    source->blend = 1;
    source->gain = std::clamp(volume, 0.0f, 1.0f);
    source->removeWhenDone = true;
    source->Play();
    // Without a voice the source was not registered, so the late update would not find it and
    // remove the object.
    if (source->voice < 0) e->Destroy(go);
}

void AudioSource::OnEnable() {
    if (autoPlay && clipAsset) Play();
}

void AudioSource::OnDisable() {
    AudioSystem* s = System();
    StopVoices(s);
    if (s) s->Unregister(this);
}

void AudioSource::OnDestroy() { OnDisable(); }

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", clipAsset);
    r.Field("loop", looping);
    r.Field("volume", gain);
    r.Field("playOnAwake", autoPlay);
    r.Field("spatialBlend", blend);
    r.Field("minDistance", nearDistance);
    r.Field("maxDistance", farDistance);
}

}  // namespace engine
