#!/usr/bin/env python3
"""Writes the pickup sounds below assets/Resources/Audios/ (16-bit mono WAV).

获得钥匙 (key collected): two bright bell tones a fifth apart, with a quick decay.
"""
import math
import os
import struct
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources", "Audios")
RATE = 22050


def bell(freq, start, length, total):
    out = [0.0] * total
    for i in range(int(length * RATE)):
        t = i / RATE
        env = math.exp(-t * 9.0) * min(1.0, t * 400.0)
        v = math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(2 * math.pi * freq * 2.76 * t)
        j = int(start * RATE) + i
        if j < total:
            out[j] = v * env
    return out


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    peak = max(abs(s) for s in samples) or 1.0
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s / peak * 0.7 * 32767)) for s in samples))


def main():
    total = int(0.45 * RATE)
    a = bell(1318.5, 0.0, 0.45, total)
    b = bell(1975.5, 0.09, 0.36, total)
    write("获得钥匙", [x + y for x, y in zip(a, b)])


if __name__ == "__main__":
    main()
