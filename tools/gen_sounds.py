#!/usr/bin/python3
"""Makes the game's sound set: interface and game effects, and three looping music
pieces (the level theme, the boss theme and the new-skin theme).

Everything is synthesised here from oscillators, noise and envelopes: drums, bass, pads,
plucked and bell voices, a small echo. The music is written as notes on a grid (chords,
bass lines, melodies) and rendered so that each piece loops without a click: the echo
tail of the last bar is folded back onto the first.

Needs numpy (Debian: python3-numpy) and oggenc (Debian: vorbis-tools). The output is the
same on every run (fixed seeds).

Usage: tools/gen_sounds.py [assets dir]   (default: assets next to tools/)
Writes <assets>/Resources/Audios/<clip>.ogg.
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100


# ---------------------------------------------------------------------------
# Building blocks


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def adsr(n, attack, decay, sustain, release):
    """An envelope of n samples: attack and decay in seconds, sustain level, release at the end."""
    env = np.full(n, sustain, dtype=np.float64)
    a = min(n, int(attack * RATE))
    d = min(n - a, int(decay * RATE))
    r = min(n, int(release * RATE))
    if a:
        env[:a] = np.linspace(0, 1, a, endpoint=False)
    if d:
        env[a:a + d] = np.linspace(1, sustain, d, endpoint=False)
    if r:
        env[n - r:] *= np.linspace(1, 0, r)
    return env


def exp_decay(n, seconds):
    return np.exp(-np.arange(n) / (seconds * RATE))


def lowpass_fast(x, cutoff):
    """A low-pass by FFT with a smooth roll-off (for long buffers)."""
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    spectrum *= 1 / (1 + (freqs / cutoff) ** 4)
    return np.fft.irfft(spectrum, len(x))


def highpass_fast(x, cutoff):
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    spectrum *= 1 - 1 / (1 + (freqs / cutoff) ** 4)
    return np.fft.irfft(spectrum, len(x))


def saw(freq, t):
    # A few band-limited harmonics: bright without aliasing hiss.
    out = np.zeros_like(t)
    k = 1
    while k * freq < 9000 and k <= 24:
        out += np.sin(2 * np.pi * k * freq * t) / k
        k += 1
    return out * 0.6


def square(freq, t):
    out = np.zeros_like(t)
    k = 1
    while k * freq < 9000 and k <= 25:
        out += np.sin(2 * np.pi * k * freq * t) / k
        k += 2
    return out * 0.8


def triangle(freq, t):
    out = np.zeros_like(t)
    k = 1
    sign = 1
    while k * freq < 9000 and k <= 15:
        out += sign * np.sin(2 * np.pi * k * freq * t) / (k * k)
        k += 2
        sign = -sign
    return out * 0.9


def pluck(note, seconds, bright=0.5):
    t = t_axis(seconds)
    f = midi_hz(note)
    tone = saw(f, t) * bright + triangle(f, t) * (1 - bright)
    return tone * exp_decay(len(t), seconds * 0.28) * adsr(len(t), 0.004, 0, 1, 0.03)


def bell(note, seconds):
    t = t_axis(seconds)
    f = midi_hz(note)
    # Inharmonic partials of a small bell.
    parts = [(1.0, 1.0, 1.0), (2.0, 0.5, 0.6), (2.76, 0.35, 0.4), (5.4, 0.2, 0.25), (8.9, 0.1, 0.15)]
    out = np.zeros_like(t)
    for ratio, amp, life in parts:
        out += amp * np.sin(2 * np.pi * f * ratio * t) * exp_decay(len(t), seconds * life)
    return out * adsr(len(t), 0.002, 0, 1, 0.02) * 0.5


def pad(notes, seconds):
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for n in notes:
        f = midi_hz(n)
        for detune in (-0.12, 0.0, 0.12):
            out += saw(f * 2 ** (detune / 12), t + detune * 0.01)
    out = lowpass_fast(out, 1400)
    return out * adsr(len(t), 0.35, 0.2, 0.8, 0.4) / (len(notes) * 3)


def bass(note, seconds, grit=0.3):
    t = t_axis(seconds)
    f = midi_hz(note)
    tone = np.sin(2 * np.pi * f * t) + grit * square(f, t) * 0.5
    return tone * adsr(len(t), 0.005, 0.08, 0.75, 0.04)


def kick(seconds=0.35):
    t = t_axis(seconds)
    sweep = 50 + 110 * np.exp(-t * 28)
    phase = 2 * np.pi * np.cumsum(sweep) / RATE
    return np.sin(phase) * exp_decay(len(t), 0.11) * 1.2


def snare(rng, seconds=0.22):
    t = t_axis(seconds)
    noise = highpass_fast(rng.standard_normal(len(t)), 1500)
    body = np.sin(2 * np.pi * 190 * t) * exp_decay(len(t), 0.04)
    return (noise * exp_decay(len(t), 0.06) * 0.5 + body * 0.6)


def hat(rng, seconds=0.06, open_hat=False):
    t = t_axis(0.25 if open_hat else seconds)
    noise = highpass_fast(rng.standard_normal(len(t)), 7000)
    return noise * exp_decay(len(t), 0.09 if open_hat else 0.015) * 0.35


def place(buf, sound, at_seconds, gain=1.0, wrap=False):
    """Adds sound into buf at a time; with wrap, what runs past the end comes in at the start."""
    start = int(round(at_seconds * RATE))
    end = start + len(sound)
    if end <= len(buf):
        buf[start:end] += sound * gain
        return
    inside = len(buf) - start
    buf[start:] += sound[:inside] * gain
    if wrap:
        rest = sound[inside:]
        while len(rest):
            take = min(len(rest), len(buf))
            buf[:take] += rest[:take] * gain
            rest = rest[take:]


def echo(x, delay, feedback, mix, wrap=True):
    """A feedback delay; with wrap the repeats circle round, as in a loop played forever."""
    out = x.copy()
    d = int(delay * RATE)
    tap = x * mix
    for _ in range(8):
        tap = np.roll(tap, d) if wrap else np.concatenate([np.zeros(d), tap[:-d]])
        out += tap
        tap = tap * feedback
        if np.max(np.abs(tap)) < 1e-4:
            break
    return out


def stereo(left, right):
    return np.stack([left, right], axis=1)


def normalise(x, peak=0.89):
    m = np.max(np.abs(x))
    return x if m == 0 else x * (peak / m)


def fade(x, fade_in=0.002, fade_out=0.01):
    n = len(x)
    a = int(fade_in * RATE)
    b = int(fade_out * RATE)
    env = np.ones(n)
    if a:
        env[:a] = np.linspace(0, 1, a)
    if b:
        env[n - b:] = np.linspace(1, 0, b)
    return x * (env[:, None] if x.ndim == 2 else env)


# ---------------------------------------------------------------------------
# Music


class Song:
    """A loop of bars on a grid of beats; voices are placed by beat, echoes circle round."""

    def __init__(self, bpm, bars, beats_per_bar=4):
        self.beat = 60.0 / bpm
        self.length = bars * beats_per_bar * self.beat
        n = int(round(self.length * RATE))
        self.tracks = {}
        self.n = n

    def track(self, name):
        if name not in self.tracks:
            self.tracks[name] = np.zeros(self.n)
        return self.tracks[name]

    def at(self, name, sound, beat, gain=1.0):
        place(self.track(name), sound, beat * self.beat, gain, wrap=True)

    def mix(self, layout):
        """layout: name -> (gain, pan -1..1, echo (delay beats, feedback, mix) or None)."""
        left = np.zeros(self.n)
        right = np.zeros(self.n)
        for name, (gain, pan, fx) in layout.items():
            x = self.tracks.get(name)
            if x is None:
                continue
            if fx:
                x = echo(x, fx[0] * self.beat, fx[1], fx[2])
            left += x * gain * np.sqrt((1 - pan) / 2)
            right += x * gain * np.sqrt((1 + pan) / 2)
        return normalise(stereo(left, right), 0.8)


def level_theme():
    """Stealthy groove in A minor, 100 BPM: muted plucks, a walking bass, soft drums."""
    rng = np.random.default_rng(11)
    song = Song(bpm=100, bars=16)
    b = song.beat
    # Am F C G | Am F E E, twice.
    chords = [[57, 60, 64], [53, 57, 60], [48, 52, 55], [55, 59, 62],
              [57, 60, 64], [53, 57, 60], [52, 56, 59], [52, 56, 59]] * 2
    bass_roots = [45, 41, 36, 43, 45, 41, 40, 40] * 2
    k, s = kick(), snare(rng)
    h, oh = hat(rng), hat(rng, open_hat=True)
    for bar in range(16):
        base = bar * 4
        chord = chords[bar]
        song.at("pad", pad(chord, 4 * b + 0.3), base, 0.55)
        # Arpeggio in sixteenths, a pattern that turns over every two bars.
        pattern = [0, 1, 2, 1, 3, 2, 1, 2] if bar % 2 == 0 else [0, 2, 1, 3, 2, 1, 0, 1]
        tones = chord + [chord[0] + 12]
        for i in range(16):
            if i % 4 == 3 and bar % 4 == 3:
                continue  # a breath at the end of each phrase
            note = tones[pattern[i % 8]] + 12
            song.at("arp", pluck(note, 0.35, 0.35), base + i * 0.25, 0.28 if i % 2 else 0.36)
        root = bass_roots[bar]
        line = [(0, root, 1.0), (1.5, root, 0.5), (2, root + 7, 0.9), (3, root + 12 if bar % 2 else root + 10, 0.5),
                (3.5, root + 7, 0.5)]
        for at, note, length in line:
            song.at("bass", bass(note, length * b * 0.95, 0.25), base + at, 0.8)
        if bar >= 2:
            for beat in range(4):
                song.at("drums", k, base + beat, 0.9 if beat in (0, 2) else 0.0)
                if beat in (1, 3):
                    song.at("drums", s, base + beat, 0.45)
                for half in (0, 0.5):
                    song.at("hats", h, base + beat + half, 0.5 if half else 0.3)
            if bar % 4 == 3:
                song.at("hats", oh, base + 3.5, 0.5)
        else:
            song.at("drums", k, base, 0.6)
    # A lead line over the second half: a short motif and its answer.
    motif = [(0, 76, 1.0), (1, 74, 0.5), (1.5, 72, 0.5), (2, 71, 1.5), (4, 72, 1.0), (5, 69, 2.5),
             (8, 76, 1.0), (9, 77, 0.5), (9.5, 76, 0.5), (10, 74, 1.0), (11, 71, 1.0), (12, 72, 0.5),
             (12.5, 71, 0.5), (13, 68, 2.5)]
    for start_bar in (8, 12):
        for at, note, length in motif:
            beat = start_bar * 4 + at
            if beat >= 64:
                continue
            t = t_axis(length * b)
            f = midi_hz(note)
            vib = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * t) * np.clip(t * 3, 0, 1)
            tone = triangle(f, t * vib) * 0.7 + np.sin(2 * np.pi * f * 2 * t) * 0.12
            song.at("lead", tone * adsr(len(t), 0.02, 0.1, 0.7, 0.08), beat, 0.5)
    return song.mix({
        "pad": (0.5, 0.0, None),
        "arp": (0.55, -0.35, (0.75, 0.35, 0.35)),
        "bass": (0.9, 0.0, None),
        "drums": (0.8, 0.0, None),
        "hats": (0.5, 0.3, None),
        "lead": (0.55, 0.2, (0.75, 0.3, 0.3)),
    })


def boss_theme():
    """Driving D minor, 132 BPM: eighth-note bass, stabs, four-on-the-floor with fills."""
    rng = np.random.default_rng(23)
    song = Song(bpm=132, bars=16)
    b = song.beat
    # Dm Bb C A, four times, the last time up a step in tension.
    roots = [38, 34, 36, 33] * 4
    chords = {38: [62, 65, 69], 34: [58, 62, 65], 36: [60, 64, 67], 33: [61, 64, 69]}
    k, s = kick(0.3), snare(rng)
    h = hat(rng)
    for bar in range(16):
        base = bar * 4
        root = roots[bar]
        for i in range(8):
            note = root + (12 if i in (3, 6) else 0)
            song.at("bass", bass(note, 0.45 * b, 0.6), base + i * 0.5, 0.75)
        # Stabs on the off-beats.
        for at in (0.5, 1.5, 2.75, 3.5):
            t = t_axis(0.22 * b * 2)
            stab = sum(saw(midi_hz(n), t) for n in chords[root]) / 3
            stab = lowpass_fast(stab, 2600) * adsr(len(t), 0.003, 0.08, 0.3, 0.05)
            song.at("stabs", stab, base + at, 0.5)
        for beat in range(4):
            song.at("drums", k, base + beat, 1.0)
            if beat in (1, 3):
                song.at("drums", s, base + beat, 0.6)
            for q in (0, 0.25, 0.5, 0.75):
                song.at("hats", h, base + beat + q, 0.45 if q == 0.5 else 0.22)
        if bar % 4 == 3:
            for q in range(4):
                song.at("drums", s, base + 3 + q * 0.25, 0.25 + 0.1 * q)
    # A brassy lead: a rising call every four bars.
    call = [(0, 74, 1.5), (1.5, 72, 0.5), (2, 70, 1), (3, 69, 1), (4, 70, 1.5), (5.5, 72, 0.5), (6, 74, 2),
            (8, 77, 1.5), (9.5, 76, 0.5), (10, 74, 1), (11, 73, 1), (12, 74, 3)]
    for start_bar in (4, 12):
        for at, note, length in call:
            t = t_axis(length * b)
            f = midi_hz(note)
            tone = saw(f, t) * 0.5 + square(f * 0.5, t) * 0.2
            tone = lowpass_fast(tone, 1800 + 1200 * np.clip(t[-1], 0, 1))
            song.at("lead", tone * adsr(len(t), 0.03, 0.15, 0.75, 0.06), start_bar * 4 + at, 0.45)
    return song.mix({
        "bass": (0.85, 0.0, None),
        "stabs": (0.5, 0.3, (0.5, 0.3, 0.3)),
        "drums": (0.85, 0.0, None),
        "hats": (0.45, -0.3, None),
        "lead": (0.55, -0.1, (0.75, 0.25, 0.25)),
    })


def skin_theme():
    """Bright C major, 112 BPM: bells over a bouncing bass, claps and shakers."""
    rng = np.random.default_rng(37)
    song = Song(bpm=112, bars=8)
    b = song.beat
    chords = [[60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]] * 2
    roots = [36, 33, 29, 31] * 2
    k, s = kick(0.25), snare(rng, 0.15)
    sh = hat(rng, 0.04)
    melody = [(0, 79, 0.5), (0.5, 76, 0.5), (1, 72, 1), (2, 74, 0.5), (2.5, 76, 0.5), (3, 79, 1),
              (4, 81, 0.5), (4.5, 79, 0.5), (5, 76, 1), (6, 72, 1), (7, 74, 1),
              (8, 77, 0.5), (8.5, 76, 0.5), (9, 74, 1), (10, 72, 0.5), (10.5, 74, 0.5), (11, 76, 1),
              (12, 74, 0.5), (12.5, 72, 0.5), (13, 71, 1), (14, 74, 1), (15, 79, 1)]
    for bar in range(8):
        base = bar * 4
        chord = chords[bar]
        song.at("pad", pad([n + 12 for n in chord], 4 * b + 0.2), base, 0.35)
        root = roots[bar]
        for at, note in ((0, root), (1, root + 12), (1.5, root + 7), (2, root), (3, root + 12), (3.5, root + 7)):
            song.at("bass", bass(note + 12, 0.4 * b, 0.15), base + at, 0.7)
        for beat in range(4):
            song.at("drums", k, base + beat, 0.7 if beat % 2 == 0 else 0.35)
            if beat in (1, 3):
                song.at("drums", s, base + beat, 0.4)
            for q in (0, 0.25, 0.5, 0.75):
                song.at("shaker", sh, base + beat + q, 0.35 if q in (0.25, 0.75) else 0.18)
    for phrase in (0, 16):
        for at, note, length in melody:
            song.at("bells", bell(note, max(0.6, length * b * 1.6)), phrase + at, 0.6)
    return song.mix({
        "pad": (0.45, 0.0, None),
        "bass": (0.8, 0.0, None),
        "drums": (0.7, 0.0, None),
        "shaker": (0.4, 0.35, None),
        "bells": (0.7, -0.2, (0.5, 0.35, 0.3)),
    })


# ---------------------------------------------------------------------------
# Effects (mono)


def fx_button():
    t = t_axis(0.09)
    tone = np.sin(2 * np.pi * 1320 * t) * 0.6 + np.sin(2 * np.pi * 1980 * t) * 0.25
    return tone * exp_decay(len(t), 0.018) * adsr(len(t), 0.001, 0, 1, 0.01)


def fx_coins():
    out = np.zeros(int(0.6 * RATE))
    for i, note in enumerate((88, 93, 96)):
        place(out, bell(note, 0.45), i * 0.07, 0.8 - 0.15 * i)
    return out


def fx_win():
    out = np.zeros(int(2.0 * RATE))
    notes = [(0.0, 72, 0.18), (0.16, 76, 0.18), (0.32, 79, 0.18), (0.48, 84, 1.2)]
    for at, note, length in notes:
        t = t_axis(length)
        f = midi_hz(note)
        tone = saw(f, t) * 0.45 + square(f, t) * 0.15
        tone = lowpass_fast(tone, 3200) * adsr(len(t), 0.01, 0.1, 0.7, 0.15)
        place(out, tone, at, 0.8)
    for at, note in ((0.48, 64), (0.48, 67)):
        t = t_axis(1.2)
        place(out, lowpass_fast(saw(midi_hz(note), t), 2000) * adsr(len(t), 0.02, 0.2, 0.6, 0.3), at, 0.35)
    for i, note in enumerate((96, 100, 103, 108)):
        place(out, bell(note, 0.5), 0.55 + 0.06 * i, 0.25)
    return out


def fx_key():
    out = np.zeros(int(0.7 * RATE))
    for i, note in enumerate((84, 91, 96, 91, 96)):
        place(out, bell(note, 0.35), i * 0.055, 0.55)
    return out


def fx_caught():
    rng = np.random.default_rng(5)
    t = t_axis(1.2)
    # A cage slams shut: a metal clang, then a falling buzz.
    clang = np.zeros_like(t)
    for ratio, amp in ((1.0, 1.0), (2.37, 0.6), (3.91, 0.4), (6.1, 0.25)):
        clang += amp * np.sin(2 * np.pi * 310 * ratio * t) * exp_decay(len(t), 0.25)
    clang += highpass_fast(rng.standard_normal(len(t)), 2000) * exp_decay(len(t), 0.02) * 0.8
    f = 220 * 2 ** (-t * 1.2)
    phase = 2 * np.pi * np.cumsum(f) / RATE
    buzz = np.sign(np.sin(phase)) * 0.25 * adsr(len(t), 0.15, 0.1, 0.8, 0.3)
    buzz = lowpass_fast(buzz, 1800)
    return clang * 0.5 + buzz * 0.6


def fx_dead():
    out = np.zeros(int(2.0 * RATE))
    # A sad slide down: four falling notes, the last one bending lower.
    for i, note in enumerate((67, 66, 65, 64)):
        length = 0.3 if i < 3 else 1.1
        t = t_axis(length)
        bend = 2 ** (-(t / length) * (0.5 if i == 3 else 0.0) / 12 * 2)
        f = midi_hz(note) * bend
        phase = 2 * np.pi * np.cumsum(f) / RATE
        tone = np.sin(phase) + 0.5 * np.sin(2 * phase) + 0.3 * np.sin(3 * phase)
        wob = 1 + 0.25 * np.sin(2 * np.pi * 6 * t) * (i == 3)
        tone = tone * adsr(len(t), 0.03, 0.05, 0.8, 0.12) * wob
        place(out, lowpass_fast(tone, 1600), i * 0.32, 0.5)
    return out


def fx_heal():
    out = np.zeros(int(1.3 * RATE))
    for i, note in enumerate((72, 76, 79, 84, 88, 91)):
        place(out, bell(note, 0.6), i * 0.09, 0.5)
    t = t_axis(1.0)
    f = 400 * 2 ** (t * 1.5)
    shimmer = np.sin(2 * np.pi * np.cumsum(f) / RATE) * adsr(len(t), 0.3, 0.2, 0.5, 0.4) * 0.15
    place(out, shimmer, 0.0)
    return out


def fx_shot():
    rng = np.random.default_rng(9)
    t = t_axis(0.45)
    crack = highpass_fast(rng.standard_normal(len(t)), 900) * exp_decay(len(t), 0.025)
    body = lowpass_fast(rng.standard_normal(len(t)), 900) * exp_decay(len(t), 0.08)
    sweep = 140 + 220 * np.exp(-t * 60)
    thump = np.sin(2 * np.pi * np.cumsum(sweep) / RATE) * exp_decay(len(t), 0.06)
    return crack * 0.7 + body * 0.9 + thump * 0.8


def fx_explosion():
    rng = np.random.default_rng(13)
    t = t_axis(2.2)
    noise = rng.standard_normal(len(t))
    rumble = lowpass_fast(noise, 260) * exp_decay(len(t), 0.6) * 3.0
    blast = lowpass_fast(noise, 2500) * exp_decay(len(t), 0.12)
    sweep = 45 + 90 * np.exp(-t * 12)
    boom = np.sin(2 * np.pi * np.cumsum(sweep) / RATE) * exp_decay(len(t), 0.35)
    debris = highpass_fast(rng.standard_normal(len(t)), 3000) * exp_decay(len(t), 0.5) * 0.08
    debris *= (rng.random(len(t)) < 0.02) * 6 + 0.2
    return np.tanh((rumble + blast * 1.2 + boom * 1.3 + debris) * 1.2)


# ---------------------------------------------------------------------------
# Output


def write_ogg(path, samples, quality):
    data = np.clip(samples, -1, 1)
    channels = 1 if data.ndim == 1 else data.shape[1]
    pcm = (data * 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "clip.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        # --serial fixes the stream id, so the same sound gives the same file.
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "1", "-o", path, wav_path], check=True)


# Clip name -> (maker, kind). Names are the ones the game's code and data play.
CLIPS = {
    "游戏背景音效": (level_theme, "music"),
    "游戏BOOS音效": (boss_theme, "music"),
    "新角色": (skin_theme, "music"),
    "按钮音效": (fx_button, "effect"),
    "获得钞票": (fx_coins, "effect"),
    "关卡胜利": (fx_win, "effect"),
    "获得钥匙": (fx_key, "effect"),
    "任务失败-被捕": (fx_caught, "effect"),
    "任务失败-死亡": (fx_dead, "effect"),
    "卡通治疗声音效": (fx_heal, "effect"),
    "枪声": (fx_shot, "effect"),
    "爆炸": (fx_explosion, "effect"),
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    out_dir = os.path.join(root, "Resources", "Audios")
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for name, (make, kind) in CLIPS.items():
        samples = make()
        if kind == "music":
            samples = normalise(samples, 0.8)
            quality = 3
        else:
            samples = fade(normalise(samples, 0.89), 0.001, 0.02)
            quality = 4
        path = os.path.join(out_dir, name + ".ogg")
        write_ogg(path, samples, quality)
        size = os.path.getsize(path)
        total += size
        print(f"{name}.ogg  {len(samples) / RATE:6.2f} s  {size / 1024:7.1f} KiB")
    print(f"total {total / 1024 / 1024:.2f} MiB")


if __name__ == "__main__":
    main()
