#!/usr/bin/env python3
"""Writes the hostile save files kept as a test fixture (tests/game/Saving/corpus/).

Each file breaks the save format in one way. Those that must get past the header to
reach a structural check carry a correct length and CRC-32. The 100 MB file is made by
the test that needs it (a sparse file), not kept here.
"""
import os
import random
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "game", "Saving", "corpus")


def u32(v):
    return struct.pack("<I", v)


def s(text):
    b = text.encode("utf-8")
    return u32(len(b)) + b


def wrap(payload, version=1, magic=b"VSAV"):
    return magic + struct.pack("<HHII", version, 0, len(payload), zlib.crc32(payload) & 0xFFFFFFFF) + payload


def small_save():
    # {"lastLevelIndex": int32 3, "player": {"VantorGame.Inventories.Purse": float32 42}}
    purse = b"\x09" + u32(1) + s("VantorGame.Inventories.Purse") + b"\x04" + struct.pack("<f", 42.0)
    return b"\x09" + u32(2) + s("lastLevelIndex") + b"\x03" + u32(3) + s("player") + purse


def main():
    os.makedirs(OUT, exist_ok=True)
    rnd = random.Random(19)
    good = wrap(small_save())
    flipped = bytearray(good)
    flipped[len(flipped) // 2] ^= 0x04
    files = {
        "empty.sav": b"",
        "short-header.sav": good[:11],
        "truncated-payload.sav": good[:-5],
        "random-bytes.sav": bytes(rnd.randrange(256) for _ in range(4096)),
        "random-after-header.sav": wrap(bytes(rnd.randrange(256) for _ in range(512))),
        "bit-flip.sav": bytes(flipped),
        "wrong-magic.sav": wrap(small_save(), magic=b"PK\x03\x04"),
        "newer-version.sav": wrap(small_save(), version=99),
        "nesting-10000.sav": wrap(b"".join(b"\x08" + u32(1) for _ in range(10000)) + b"\x00"),
        "huge-list-count.sav": wrap(b"\x08" + u32(0xFFFFFFFF)),
        "huge-map-count.sav": wrap(b"\x09" + u32(0x7FFFFFFF) + b"\x00" * 64),
        "huge-string.sav": wrap(b"\x05" + u32(0xFFFFFFF0) + b"x" * 16),
        "unknown-tag.sav": wrap(b"\xee"),
        "wrong-root-list.sav": wrap(b"\x08" + u32(1) + b"\x03" + u32(7)),
        "wrong-root-int.sav": wrap(b"\x03" + u32(7)),
        "trailing-bytes.sav": wrap(small_save() + b"\x00\x00"),
        "repeated-key.sav": wrap(b"\x09" + u32(2) + s("lastLevelIndex") + b"\x00" + s("lastLevelIndex") + b"\x00"),
        "length-lies.sav": good[:8] + u32(0xFFFFFFF0) + good[12:],
    }
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print(f"{len(files)} files in {os.path.normpath(OUT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
