/*
 * Plays clips through SDL2_mixer and hands out voice numbers by which later calls find a sound
 * again. LoadClip chooses between decoding a clip and streaming it, Play puts the voice on the
 * music stream or on a channel, and calls such as Stop and SetVolume look on the stream first and
 * then among the channels. Voice numbers count upwards, so one whose sound has ended or been
 * replaced matches nothing and the call does nothing. Open has to succeed before clips can load,
 * and Close frees them all, which makes their handles useless.
 */
#include "app/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace vantor {
namespace {

// The sound libraries report every device they fail to probe straight to stderr (ALSA
// prints eight lines when a machine has no card). The game says it once, in its own words,
// so their chatter is sent to /dev/null while the device is opened.
class QuietStderr {
public:
    QuietStderr() {
        // Text still buffered belongs to the real stderr, so it is written before the descriptor
        // changes.
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        // Redirects only when a copy of the real stderr exists to return to; otherwise the
        // messages stay visible.
        if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        // Nothing was saved, so nothing was redirected.
        if (saved < 0) return;
        // Whatever was buffered in the meantime must go to /dev/null before the real stderr is
        // back.
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};

}  // namespace

// Sized once: the index is the mixer's channel number, and Close resets the entries without
// removing them.
SdlMixerBackend::SdlMixerBackend() : channels(Channels) {}

SdlMixerBackend::~SdlMixerBackend() { Close(); }

bool SdlMixerBackend::Open() {
    if (opened) return true;
    std::string why;
    {
        // The inner scope puts stderr back before the warning below is logged.
        QuietStderr quiet;
        why = TryOpen();
    }
    if (why.empty()) return true;
    engine::Log::Warning("no sound device, the game runs silent (" + why + ")");
    return false;
}

std::string SdlMixerBackend::TryOpen() {
    // Audio that something else started is left running: sdlAudioStarted records whether this
    // class has to shut it down.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
        sdlAudioStarted = true;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The text is copied first, because the shutdown calls below may replace SDL's error. The
        // fallback wording matters too, since Open takes an empty string for success.
        std::string why = Mix_GetError();
        Mix_Quit();
        if (sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted = false;
        return why.empty() ? "the device did not open" : why;
    }
    Uint16 format = 0;
    // The device may open with other values than those asked for, and LoadClip needs the real ones
    // to work out lengths.
    Mix_QuerySpec(&frequency, &format, &outputChannels);
    bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(Channels);
    opened = true;
    return "";
}

void SdlMixerBackend::Close() {
    if (!opened) return;
    // Playback stops before its data is freed, and the data is freed while the mixer is still
    // open.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [handle, clip] : clips) {
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
        if (clip.music) Mix_FreeMusic(clip.music);
    }
    clips.clear();
    for (ChannelState& c : channels) c = {};
    stream = {};
    Mix_CloseAudio();
    Mix_Quit();
    if (sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioStarted = false;
    opened = false;
}

engine::AudioClipInfo SdlMixerBackend::LoadClip(const std::string& file) {
    engine::AudioClipInfo info;
    if (!opened) {
        info.error = file + ": no audio device";
        // Lets the caller tell a missing device from a file that failed to load.
        info.silent = true;
        return info;
    }
    Clip clip{file};
    // Opening the stream reads only the headers: it tells the length before anything is decoded.
    if (Mix_Music* music = Mix_LoadMUS(file.c_str())) {
        // SDL2_mixer reports -1 for a length it cannot tell, so such a clip is decoded whole, as
        // is one of exactly streamLongerThan seconds.
        double seconds = Mix_MusicDuration(music);
        if (seconds > double(streamLongerThan)) {
            clip.music = music;
            info.length = float(seconds);
        } else {
            Mix_FreeMusic(music);
        }
    }
    if (!clip.music) {
        clip.chunk = Mix_LoadWAV(file.c_str());
        if (!clip.chunk) {
            info.error = file + ": " + Mix_GetError();
            return info;
        }
        // The chunk is already in the device's format: at 44100 Hz, 2 channels and 2 bytes a
        // sample that is 176400 bytes a second, so 88200 bytes last 0.5 s.
        int bytesPerSecond = frequency * outputChannels * bytesPerSample;
        info.length = bytesPerSecond > 0 ? float(clip.chunk->alen) / float(bytesPerSecond) : -1;
    }
    // Handles start at 1, which leaves 0 to mean no clip in StreamState.
    info.handle = nextClip++;
    clips[info.handle] = std::move(clip);
    return info;
}

Mix_Chunk* SdlMixerBackend::ChunkOf(Clip& clip) {
    // The decoded chunk stays with the clip until it is unloaded, so later voices reuse it. A
    // failed decode is tried again at the next call.
    if (!clip.chunk) {
        clip.chunk = Mix_LoadWAV(clip.file.c_str());
        if (!clip.chunk) engine::Log::Error("audio: " + clip.file + " does not decode: " + Mix_GetError());
    }
    return clip.chunk;
}

void SdlMixerBackend::UnloadClip(engine::AudioClipHandle handle) {
    auto it = clips.find(handle);
    if (it == clips.end()) return;
    Clip& clip = it->second;
    for (int ch = 0; ch < Channels; ++ch) {
        // Mix_GetChunk still names the last chunk of a channel that has finished, hence the check
        // that it is playing.
        if (clip.chunk && Mix_GetChunk(ch) == clip.chunk && Mix_Playing(ch)) {
            Mix_HaltChannel(ch);
            channels[size_t(ch)].voice = -1;
        }
    }
    if (stream.clip == handle) {
        Mix_HaltMusic();
        stream = {};
    }
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
    if (clip.music) Mix_FreeMusic(clip.music);
    clips.erase(it);
}

engine::AudioVoice SdlMixerBackend::Play(engine::AudioClipHandle handle, const engine::AudioPlayParams& params) {
    auto it = clips.find(handle);
    if (!opened || it == clips.end()) return -1;
    Clip& clip = it->second;
    // The stream cannot pan, and there is one: a positioned voice, or a second long one
    // while the first still sounds, is mixed from decoded data on a channel.
    if (clip.music && !params.positioned && !OnStream(stream.voice)) {
        // The volume goes first, so not one buffer is mixed at the last track's volume.
        stream = {nextVoice++, handle, params.volume, false};
        ApplyStreamVolume();
        if (Mix_PlayMusic(clip.music, params.loop ? -1 : 0) != 0) {
            engine::Log::Error("audio: " + clip.file + " does not play: " + Mix_GetError());
            // Emptied again, so the failed voice does not hold the stream.
            stream = {};
            return -1;
        }
        return stream.voice;
    }
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return -1;
    // The first -1 asks for any free channel; a loop count of -1 repeats until stopped and 0 plays
    // once.
    int ch = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
    if (ch < 0 || ch >= Channels) return -1;  // every channel busy
    ChannelState& state = channels[size_t(ch)];
    // Overwrites the number of the voice that last used this channel. It must be stored before
    // SetPan, which finds the channel by voice.
    state.voice = nextVoice++;
    state.volume = params.volume;
    ApplyVolume(ch);
    SetPan(state.voice, params.pan);
    return state.voice;
}

// The number must match as well, because Mix_PlayingMusic only says that some music is on.
// Rejecting negative voices keeps -1 from matching an empty stream.
bool SdlMixerBackend::OnStream(engine::AudioVoice voice) const {
    // A paused stream may not report itself as playing; it still holds the stream.
    return opened && voice >= 0 && stream.voice == voice && (stream.paused || Mix_PlayingMusic());
}

int SdlMixerBackend::ChannelOf(engine::AudioVoice voice) const {
    if (!opened || voice < 0) return -1;
    // A channel keeps its voice number after the sound ends, so Mix_Playing decides whether it is
    // live. It also counts paused channels, which is why Resume can find them.
    for (int ch = 0; ch < Channels; ++ch)
        if (channels[size_t(ch)].voice == voice) return Mix_Playing(ch) ? ch : -1;
    return -1;
}

void SdlMixerBackend::Stop(engine::AudioVoice voice) {
    if (OnStream(voice)) {
        Mix_HaltMusic();
        stream = {};
        return;
    }
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels[size_t(ch)].voice = -1;
}

void SdlMixerBackend::Pause(engine::AudioVoice voice) {
    if (OnStream(voice)) {
        Mix_PauseMusic();
        stream.paused = true;
    } else if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_Pause(ch);
    }
}

void SdlMixerBackend::Resume(engine::AudioVoice voice) {
    if (OnStream(voice)) {
        Mix_ResumeMusic();
        stream.paused = false;
    } else if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_Resume(ch);
    }
}

bool SdlMixerBackend::IsPlaying(engine::AudioVoice voice) const { return OnStream(voice) || ChannelOf(voice) >= 0; }

void SdlMixerBackend::ApplyVolume(int ch) {
    // The stored volume stays as given and only the product is clamped: 0.5 with a master of 0.5
    // gives 0.25, or 32 of the mixer's 128.
    float v = std::clamp(channels[size_t(ch)].volume * master, 0.0f, 1.0f);
    Mix_Volume(ch, int(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::ApplyStreamVolume() {
    float v = std::clamp(stream.volume * master, 0.0f, 1.0f);
    Mix_VolumeMusic(int(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::SetVolume(engine::AudioVoice voice, float volume) {
    if (OnStream(voice)) {
        stream.volume = volume;
        ApplyStreamVolume();
        return;
    }
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    channels[size_t(ch)].volume = volume;
    ApplyVolume(ch);
}

void SdlMixerBackend::SetPan(engine::AudioVoice voice, float pan) {
    // A streamed voice was started unpositioned and stays centred.
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Centre keeps both sides full; turning away only lowers the far side.
    auto left = Uint8(std::lround(255 * (pan > 0 ? 1 - pan : 1.0f)));
    // A pan of 0.5 leaves the right side at 255 and lowers the left to 128.
    auto right = Uint8(std::lround(255 * (pan < 0 ? 1 + pan : 1.0f)));
    Mix_SetPanning(ch, left, right);
}

void SdlMixerBackend::SetMasterVolume(float volume) {
    master = std::clamp(volume, 0.0f, 1.0f);
    // While closed, the value is only kept; Play applies it to each voice it starts later.
    if (!opened) return;
    for (int ch = 0; ch < Channels; ++ch)
        if (channels[size_t(ch)].voice >= 0) ApplyVolume(ch);
    if (OnStream(stream.voice)) ApplyStreamVolume();
}

}  // namespace vantor
