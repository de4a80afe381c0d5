/*
 * Imitates playback without sound and logs the calls it receives, so that code using it can be
 * checked afterwards. LoadClip hands out clip handles, Play turns a handle into a voice with its
 * own state, and Update moves the voices along by the time it is given. Count, CallsOf, Voice and
 * PlayingVoices read back the log and the voice states. Voices stay in the map after they end, so
 * their last state can still be looked up.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace engine {

int RecordingAudioBackend::Count(std::string_view op) const {
    int n = 0;
    // The comparison counts as 1 or 0, so this adds one for each match.
    for (const Call& c : calls) n += c.op == op;
    return n;
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::CallsOf(std::string_view op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

const RecordingAudioBackend::VoiceState* RecordingAudioBackend::Voice(AudioVoice voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

std::vector<AudioVoice> RecordingAudioBackend::PlayingVoices() const {
    std::vector<AudioVoice> out;
    for (auto& [id, v] : voices)
        if (v.playing) out.push_back(id);
    return out;
}

AudioClipInfo RecordingAudioBackend::LoadClip(const std::string& file) {
    calls.push_back({"LoadClip", file});
    std::error_code ec;
    auto registered = lengths.find(file);
    // A file with a registered length need not exist on disk. The error code overload reports a
    // failed file check as false instead of throwing.
    if (registered == lengths.end() && !std::filesystem::is_regular_file(file, ec)) return {0, -1, "no such file"};
    // Tested after the existence check, so a missing file is reported as missing even if it is
    // listed here too.
    if (undecodable.count(file)) return {0, -1, "not a .wav or .ogg stream"};
    float length = registered != lengths.end() ? registered->second : defaultLength;
    AudioClipHandle h = nextClip++;
    clips[h] = Clip{file, length};
    return {h, length, {}};
}

void RecordingAudioBackend::UnloadClip(AudioClipHandle clip) {
    auto it = clips.find(clip);
    if (it == clips.end()) return;
    calls.push_back({"UnloadClip", it->second.file});
    // Voices remember their file rather than their clip handle, so those playing this file are
    // ended by name.
    for (auto& [id, v] : voices)
        if (v.file == it->second.file) v.playing = false;
    clips.erase(it);
}

AudioVoice RecordingAudioBackend::Play(AudioClipHandle clip, const AudioPlayParams& params) {
    auto it = clips.find(clip);
    std::string file = it == clips.end() ? std::string() : it->second.file;
    if (it == clips.end()) {
        // A Play with an unknown handle is still logged, with an empty file and voice -1, and
        // starts nothing.
        calls.push_back({"Play", file, -1, params.volume, params.pan, params.loop});
        return -1;
    }
    AudioVoice id = nextVoice++;
    calls.push_back({"Play", file, id, params.volume, params.pan, params.loop});
    VoiceState v;
    v.file = file;
    v.volume = params.volume;
    v.pan = params.pan;
    v.loop = params.loop;
    v.positioned = params.positioned;
    v.length = it->second.length;
    voices[id] = v;
    return id;
}

void RecordingAudioBackend::Stop(AudioVoice voice) {
    auto it = voices.find(voice);
    // Logged even for an unknown voice, unlike SetVolume and SetPan, which skip voices that are
    // unknown or have ended.
    calls.push_back({"Stop", it == voices.end() ? "" : it->second.file, voice});
    if (it != voices.end()) it->second.playing = false;
}

void RecordingAudioBackend::Pause(AudioVoice voice) {
    auto it = voices.find(voice);
    calls.push_back({"Pause", it == voices.end() ? "" : it->second.file, voice});
    // An ended voice is not marked as paused.
    if (it != voices.end() && it->second.playing) it->second.paused = true;
}

void RecordingAudioBackend::Resume(AudioVoice voice) {
    auto it = voices.find(voice);
    calls.push_back({"Resume", it == voices.end() ? "" : it->second.file, voice});
    if (it != voices.end()) it->second.paused = false;
}

bool RecordingAudioBackend::IsPlaying(AudioVoice voice) const {
    auto it = voices.find(voice);
    // A paused voice still counts as playing; otherwise AudioSystem would take it for finished and
    // drop it.
    return it != voices.end() && it->second.playing;
}

void RecordingAudioBackend::SetVolume(AudioVoice voice, float volume) {
    auto it = voices.find(voice);
    if (it == voices.end() || !it->second.playing) return;
    calls.push_back({"SetVolume", it->second.file, voice, volume});
    it->second.volume = volume;
}

void RecordingAudioBackend::SetPan(AudioVoice voice, float pan) {
    auto it = voices.find(voice);
    if (it == voices.end() || !it->second.playing) return;
    calls.push_back({"SetPan", it->second.file, voice, 0, pan});
    it->second.pan = pan;
}

void RecordingAudioBackend::SetMasterVolume(float volume) {
    calls.push_back({"SetMasterVolume", "", -1, volume});
    masterVolume = volume;
}

void RecordingAudioBackend::Update(float unscaledDt) {
    for (auto& [id, v] : voices) {
        if (!v.playing || v.paused) continue;
        v.position += unscaledDt;
        if (v.position < v.length) continue;
        // A looping 2-second voice that reaches 2.5 goes on from 0.5. One of zero length ends
        // instead, since fmod by zero gives no usable position.
        if (v.loop && v.length > 0) v.position = std::fmod(v.position, double(v.length));
        else v.playing = false;
    }
}

}  // namespace engine
