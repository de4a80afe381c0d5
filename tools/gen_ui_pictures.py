#!/usr/bin/env python3
"""Draws the in-level HUD's pictures: level strip icons, key slots, hearts, the aim
marker, the pad hint, the coin and the panels behind them.

Flat shapes with smooth edges, built from signed distance functions (negative inside)
so every edge is anti-aliased from its exact distance, with no supersampling. Only the
standard library is used (zlib + struct for the PNG files), and the output is
byte-identical from run to run.

Usage: tools/gen_ui_pictures.py [assets dir]   (default: assets next to tools/)
Writes <assets>/ui/hud/*.png.
"""
import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# PNG output


def write_png(path, width, height, pixels):
    """pixels: list of rows (top row first), each a bytearray of RGBA bytes."""
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------
# Signed distance functions over picture coordinates (pixels, y down)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return d


def segment(ax, ay, bx, by, half_width):
    def d(x, y):
        px, py = x - ax, y - ay
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey)))
        return math.hypot(px - ex * t, py - ey * t) - half_width

    return d


def polygon(points):
    """Exact distance to a closed polygon, negative inside (even-odd rule)."""

    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            px, py = x - ax, y - ay
            t = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(px - ex * t, py - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best

    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def grow(shape, amount):
    return lambda x, y: shape(x, y) - amount


def heart(cx, cy, size):
    """A heart about `size` wide, centred on (cx, cy): two lobes over a point."""
    r = size * 0.27
    lobes = union(circle(cx - r * 0.9, cy - size * 0.1, r), circle(cx + r * 0.9, cy - size * 0.1, r))
    point = polygon([(cx - r * 1.78, cy - size * 0.02), (cx + r * 1.78, cy - size * 0.02), (cx, cy + size * 0.42)])
    return union(lobes, point)


def star(cx, cy, outer, inner, spikes=5):
    pts = []
    for i in range(spikes * 2):
        a = -math.pi / 2 + i * math.pi / spikes
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def crown(cx, cy, w, h):
    x0, x1 = cx - w / 2, cx + w / 2
    top, base = cy - h / 2, cy + h / 2
    return polygon([
        (x0, base), (x0, top + h * 0.15), (cx - w * 0.25, top + h * 0.55), (cx, top),
        (cx + w * 0.25, top + h * 0.55), (x1, top + h * 0.15), (x1, base),
    ])


def key_shape(cx, cy, size):
    """A key lying across: bow on the left, bit with two teeth on the right."""
    bow = subtract(circle(cx - size * 0.25, cy, size * 0.2), circle(cx - size * 0.25, cy, size * 0.09))
    shaft = box(cx + size * 0.12, cy, size * 0.26, size * 0.055, size * 0.03)
    tooth1 = box(cx + size * 0.26, cy + size * 0.1, size * 0.045, size * 0.09)
    tooth2 = box(cx + size * 0.36, cy + size * 0.08, size * 0.04, size * 0.07)
    return union(bow, shaft, tooth1, tooth2)


# ---------------------------------------------------------------------------
# Painting


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def fill(self, shape, colour, feather=1.0):
        """Paints `colour` over the shape with an edge `feather` pixels soft ("over" blending)."""
        cr, cg, cb, ca = colour
        for j in range(self.h):
            row = self.px[j]
            y = j + 0.5
            for i in range(self.w):
                d = shape(i + 0.5, y)
                cover = 0.5 - d / feather
                if cover <= 0:
                    continue
                a = ca * min(cover, 1.0)
                r, g, b, da = row[i]
                out = a + da * (1 - a)
                if out <= 0:
                    continue
                row[i] = ((cr * a + r * da * (1 - a)) / out, (cg * a + g * da * (1 - a)) / out,
                          (cb * a + b * da * (1 - a)) / out, out)

    def glow(self, cx, cy, rx, ry, colour, power=2.0):
        """A soft elliptical glow fading to nothing at the ellipse's edge."""
        cr, cg, cb, ca = colour
        for j in range(self.h):
            row = self.px[j]
            for i in range(self.w):
                t = math.hypot((i + 0.5 - cx) / rx, (j + 0.5 - cy) / ry)
                if t >= 1:
                    continue
                a = ca * (1 - t) ** power
                r, g, b, da = row[i]
                out = a + da * (1 - a)
                row[i] = ((cr * a + r * da * (1 - a)) / out, (cg * a + g * da * (1 - a)) / out,
                          (cb * a + b * da * (1 - a)) / out, out)

    def save(self, path):
        rows = []
        for row in self.px:
            out = bytearray()
            for r, g, b, a in row:
                out += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
            rows.append(out)
        write_png(path, self.w, self.h, rows)


WHITE = rgba("#FFFFFF")
SHADOW = rgba("#000000", 0.35)

# ---------------------------------------------------------------------------
# The pictures


def level_icon(fill, rim, mark=None, mark_colour=WHITE, size=128):
    c = Canvas(size, size)
    m = size / 2
    c.fill(circle(m, m + 3, size * 0.42), SHADOW, 3)
    c.fill(circle(m, m, size * 0.42), rim)
    c.fill(circle(m, m, size * 0.35), fill)
    if mark:
        c.fill(mark(m, m, size), mark_colour)
    return c


def check_mark(m, _n, size):
    w = size * 0.055
    return union(segment(m - size * 0.16, m + size * 0.01, m - size * 0.04, m + size * 0.13, w),
                 segment(m - size * 0.04, m + size * 0.13, m + size * 0.18, m - size * 0.12, w))


def dot(m, _n, size):
    return circle(m, m, size * 0.11)


def crown_mark(m, _n, size):
    return crown(m, m + size * 0.02, size * 0.38, size * 0.3)


def pictures():
    out = {}
    # Level strip: passed, current, ahead; boss ahead and current boss; the passed glow.
    out["level_passed"] = level_icon(rgba("#3FBF6A"), rgba("#E9FFF0"), check_mark)
    out["level_current"] = level_icon(rgba("#FFB52E"), rgba("#FFFFFF"), dot)
    out["level_next"] = level_icon(rgba("#5B6472"), rgba("#8E97A5"))
    out["boss_next"] = level_icon(rgba("#6E3A44"), rgba("#A07078"), crown_mark, rgba("#D9B8BE"))
    out["boss_current"] = level_icon(rgba("#E0393E"), rgba("#FFE1A8"), crown_mark, rgba("#FFE1A8"))
    light = Canvas(160, 160)
    light.glow(80, 80, 78, 78, rgba("#9CFFB8", 0.85), 1.6)
    out["level_light"] = light
    link = Canvas(64, 16)
    link.fill(box(32, 8, 30, 4, 4), rgba("#FFFFFF", 0.55))
    out["strip_link"] = link

    # Key slots: the empty socket and the key that fills it.
    slot = Canvas(96, 96)
    slot.fill(box(48, 50, 42, 42, 16), SHADOW, 3)
    slot.fill(box(48, 48, 42, 42, 16), rgba("#1E2430", 0.75))
    slot.fill(grow(key_shape(48, 48, 70), 0), rgba("#FFFFFF", 0.16))
    out["key_empty"] = slot
    key = Canvas(96, 96)
    key.fill(key_shape(48, 51, 74), SHADOW, 2)
    key.fill(key_shape(48, 48, 74), rgba("#FFC935"))
    key.fill(circle(30, 42, 4), rgba("#FFF4C2"))
    out["key_full"] = key

    # Hearts: a frame, the empty heart and one colour per stacked layer of ten points.
    frame = Canvas(64, 64)
    frame.fill(heart(32, 33, 60), rgba("#10131A", 0.85))
    out["blood_frame"] = frame
    # Neighbouring stacks differ in hue and brightness, so 30 points (blue over green) and
    # 20 (green over red) tell apart at a glance even on a small bar.
    layers = ["#3A3F4B", "#E53935", "#43A047", "#1E88E5", "#FDD835", "#8E24AA", "#FB8C00", "#00ACC1",
              "#D81B60", "#7CB342", "#F5F5F5"]
    for index, colour in enumerate(layers):
        h = Canvas(64, 64)
        h.fill(heart(32, 33, 52), rgba(colour))
        h.fill(circle(22, 22, 4.5), rgba("#FFFFFF", 0.35 if index else 0.12))
        out["blood_%d" % index] = h
    bar_bg = Canvas(48, 48)
    bar_bg.fill(box(24, 24, 22, 22, 12), rgba("#000000", 0.45))
    out["hp_bg"] = bar_bg

    # Aim marker: a reticle, and the ring whose fill counts down.
    aim = Canvas(128, 128)
    red = rgba("#FF3B30")
    aim.fill(ring(64, 64, 34, 3), red)
    for ax, ay, bx, by in ((64, 14, 64, 40), (64, 88, 64, 114), (14, 64, 40, 64), (88, 64, 114, 64)):
        aim.fill(segment(ax, ay, bx, by, 3.5), red)
    aim.fill(circle(64, 64, 5), red)
    out["aim"] = aim
    cd = Canvas(128, 128)
    cd.fill(ring(64, 64, 52, 6), rgba("#FFFFFF", 0.9))
    out["aim_ring"] = cd

    # Alert mark over a soldier who has seen the spy: a red badge with a white "!".
    alert = Canvas(100, 100)
    badge = polygon([(50, 10), (92, 86), (8, 86)])
    alert.fill(grow(badge, 6), SHADOW, 3)
    alert.fill(grow(badge, 6), rgba("#FFFFFF"))
    alert.fill(badge, rgba("#E53935"))
    alert.fill(segment(50, 38, 50, 62, 6), rgba("#FFFFFF"))
    alert.fill(circle(50, 76, 6), rgba("#FFFFFF"))
    out["alert"] = alert

    # Pad: a soft glow along the bottom and an up-chevron with a finger dot as the hint.
    pad = Canvas(256, 128)
    pad.glow(128, 128, 128, 110, rgba("#FFFFFF", 0.28), 1.8)
    out["pad_glow"] = pad
    hint = Canvas(128, 128)
    hint.fill(ring(64, 78, 22, 4), rgba("#FFFFFF", 0.7))
    hint.fill(circle(64, 78, 10), rgba("#FFFFFF", 0.7))
    hint.fill(union(segment(44, 40, 64, 22, 5), segment(64, 22, 84, 40, 5)), rgba("#FFFFFF", 0.7))
    out["pad_hint"] = hint

    # Coin and the panel behind the balance and keys.
    coin = Canvas(96, 96)
    coin.fill(circle(48, 51, 42), SHADOW, 3)
    coin.fill(circle(48, 48, 42), rgba("#E39B17"))
    coin.fill(circle(48, 48, 34), rgba("#FFC935"))
    coin.fill(star(48, 49, 20, 9), rgba("#E39B17"))
    coin.fill(subtract(circle(48, 48, 40), circle(52, 52, 40)), rgba("#FFF4C2", 0.6))
    out["coin"] = coin
    panel = Canvas(64, 64)
    panel.fill(box(32, 32, 31, 31, 24), rgba("#0E1320", 0.55))
    out["panel"] = panel
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    folder = os.path.join(assets, "ui", "hud")
    os.makedirs(folder, exist_ok=True)
    for name, canvas in sorted(pictures().items()):
        canvas.save(os.path.join(folder, name + ".png"))
        print("wrote", os.path.join("ui", "hud", name + ".png"))


if __name__ == "__main__":
    main()
