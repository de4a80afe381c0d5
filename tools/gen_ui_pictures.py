#!/usr/bin/env python3
"""Draws the interface's pictures: for the in-level HUD the level strip icons, key
slots, hearts, the aim marker, the pad hint, the coin and the panels behind them; for
the pages (main, branch, boss alert, revive, level won and failed) the buttons, ribbons,
stars, the pointing hand, the countdown ring and the warning stripes; for the reward
pop-ups the lucky wheel with its pointer and won-marks, the treasure boxes, the flop's
cards and buttons and the online reward's gift.

Flat shapes with smooth edges, built from signed distance functions (negative inside)
so every edge is anti-aliased from its exact distance, with no supersampling. Only the
standard library is used (zlib + struct for the PNG files), and the output is
byte-identical from run to run.

Usage: tools/gen_ui_pictures.py [assets dir]   (default: assets next to tools/)
Writes <assets>/ui/hud/*.png, <assets>/ui/pages/*.png and <assets>/ui/rewards/*.png.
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

    def fill_in(self, shape, colour, x0, y0, x1, y1, feather=1.0):
        """fill() limited to a box of pixels: for small shapes on big pictures."""
        cr, cg, cb, ca = colour
        for j in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            row = self.px[j]
            y = j + 0.5
            for i in range(max(0, int(x0)), min(self.w, int(x1) + 1)):
                cover = 0.5 - shape(i + 0.5, y) / feather
                if cover <= 0:
                    continue
                self.blend(row, i, (cr, cg, cb, ca * min(cover, 1.0)))

    @staticmethod
    def blend(row, i, colour):
        cr, cg, cb, a = colour
        r, g, b, da = row[i]
        out = a + da * (1 - a)
        if out <= 0:
            return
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


def hand_shape(cx, cy, s):
    """A pointing hand, index finger up, its tip at (cx, cy); about 0.75 s wide, s tall."""
    finger = segment(cx, cy + s * 0.09, cx, cy + s * 0.5, s * 0.09)
    knuckles = [segment(cx + s * 0.18 * k, cy + s * 0.47, cx + s * 0.18 * k, cy + s * 0.58, s * 0.085)
                for k in (1, 2, 3)]
    palm = box(cx + s * 0.17, cy + s * 0.72, s * 0.27, s * 0.2, s * 0.12)
    thumb = segment(cx - s * 0.1, cy + s * 0.66, cx - s * 0.24, cy + s * 0.5, s * 0.08)
    return union(finger, palm, thumb, *knuckles)


def play_triangle(cx, cy, r):
    return polygon([(cx - r * 0.5, cy - r * 0.8), (cx - r * 0.5, cy + r * 0.8), (cx + r * 0.85, cy)])


def arrow_up(cx, cy, s, w):
    return union(segment(cx, cy - s * 0.45, cx, cy + s * 0.4, w),
                 segment(cx - s * 0.32, cy - s * 0.13, cx, cy - s * 0.45, w),
                 segment(cx + s * 0.32, cy - s * 0.13, cx, cy - s * 0.45, w))


def page_pictures():
    out = {}
    # A white rounded button face with a darker lip, tinted per button; nine-sliced.
    button = Canvas(96, 96)
    button.fill(box(48, 52, 44, 42, 30), rgba("#000000", 0.3), 3)
    button.fill(box(48, 50, 44, 42, 30), rgba("#C8C8C8"))
    button.fill(box(48, 46, 44, 40, 30), WHITE)
    button.fill(box(48, 30, 34, 10, 10), rgba("#FFFFFF", 0.35))
    out["button"] = button
    # A card behind page contents; nine-sliced, tinted.
    card = Canvas(96, 96)
    card.fill(box(48, 50, 44, 44, 34), rgba("#000000", 0.35), 4)
    card.fill(box(48, 48, 44, 44, 34), WHITE)
    out["card"] = card
    # A ribbon for page titles: a band with folded tails; white, tinted.
    ribbon = Canvas(512, 144)
    shade = rgba("#9A9A9A")
    ribbon.fill(polygon([(8, 40), (96, 40), (96, 126), (8, 126), (40, 83)]), shade)
    ribbon.fill(polygon([(504, 40), (416, 40), (416, 126), (504, 126), (472, 83)]), shade)
    ribbon.fill(polygon([(70, 112), (96, 126), (96, 112)]), rgba("#6E6E6E"))
    ribbon.fill(polygon([(442, 112), (416, 126), (416, 112)]), rgba("#6E6E6E"))
    ribbon.fill(box(256, 62, 186, 52, 6), WHITE)
    ribbon.fill(box(256, 24, 176, 6, 3), rgba("#FFFFFF", 0.5))
    out["ribbon"] = ribbon
    # Stars of the won page: lit and unlit.
    for name, fill, rim in (("star_on", "#FFD23F", "#E39B17"), ("star_off", "#4A5160", "#2E3440")):
        st = Canvas(192, 192)
        st.fill(star(96, 104, 86, 40), SHADOW, 4)
        st.fill(star(96, 98, 86, 40), rgba(rim))
        st.fill(star(96, 98, 70, 32), rgba(fill))
        if name == "star_on":
            st.fill(subtract(star(96, 98, 70, 32), circle(110, 112, 70)), rgba("#FFF6C8", 0.7))
        out[name] = st
    # Rays that turn slowly behind the won page's stars.
    rays = Canvas(256, 256)
    for k in range(12):
        a0 = k * math.pi / 6
        a1 = a0 + math.pi / 14
        rays.fill(polygon([(128, 128), (128 + 140 * math.cos(a0), 128 + 140 * math.sin(a0)),
                           (128 + 140 * math.cos(a1), 128 + 140 * math.sin(a1))]), rgba("#FFF3B0", 0.22), 2)
    rays.glow(128, 128, 128, 128, rgba("#FFF3B0", 0.45), 2.2)
    out["rays"] = rays
    # The pointing hand of the branch page: white with a dark outline.
    hand = Canvas(160, 200)
    shape = hand_shape(62, 14, 170)
    hand.fill(grow(shape, 8), rgba("#000000", 0.25), 4)
    hand.fill(grow(shape, 6), rgba("#1B2230"))
    hand.fill(shape, WHITE)
    hand.fill(segment(62, 30, 62, 60, 4), rgba("#D0D6E0"))
    out["hand"] = hand
    # A branch choice: a green disc with a white arrow and a light rim.
    branch = Canvas(192, 192)
    branch.fill(circle(96, 102, 84), SHADOW, 4)
    branch.fill(circle(96, 96, 84), rgba("#E9FFF0"))
    branch.fill(circle(96, 96, 72), rgba("#2FB360"))
    branch.fill(arrow_up(96, 96, 90, 9), WHITE)
    out["branch"] = branch
    # The revive countdown: a dark track and the white ring that empties.
    track = Canvas(256, 256)
    track.fill(circle(128, 128, 122), rgba("#0E1320", 0.85))
    track.fill(ring(128, 128, 104, 14), rgba("#FFFFFF", 0.15))
    out["ring_track"] = track
    fill = Canvas(256, 256)
    fill.fill(ring(128, 128, 104, 14), WHITE)
    out["ring_fill"] = fill
    # Play mark on the video buttons.
    video = Canvas(96, 96)
    video.fill(box(48, 48, 42, 32, 12), WHITE)
    video.fill(play_triangle(50, 48, 20), rgba("#2FB360"))
    out["video"] = video
    # Heart with a plus, over the revive offer.
    revive = Canvas(160, 160)
    revive.fill(heart(80, 86, 150), SHADOW, 4)
    revive.fill(heart(80, 80, 150), rgba("#FF4D5E"))
    revive.fill(union(box(80, 74, 9, 30, 4), box(80, 74, 30, 9, 4)), WHITE)
    out["revive_heart"] = revive
    # Boss alert: hazard stripes and a warning sign.
    stripes = Canvas(256, 64)
    stripes.fill(box(128, 32, 128, 32), rgba("#1A1A1A"))
    for k in range(-2, 10):
        x = k * 40
        stripes.fill(polygon([(x, 64), (x + 20, 64), (x + 52, 0), (x + 32, 0)]), rgba("#FFC107"))
    out["stripes"] = stripes
    warn = Canvas(224, 208)
    tri = polygon([(112, 10), (214, 196), (10, 196)])
    warn.fill(grow(tri, 6), rgba("#1A1A1A"), 2)
    warn.fill(tri, rgba("#FF3B30"))
    warn.fill(polygon([(112, 44), (184, 178), (40, 178)]), rgba("#FFC107"))
    warn.fill(box(112, 110, 9, 34, 6), rgba("#1A1A1A"))
    warn.fill(circle(112, 160, 11), rgba("#1A1A1A"))
    out["warning"] = warn
    # Soft shade at the top of the main page, behind the title.
    shade_top = Canvas(16, 128)
    for j in range(128):
        a = 0.65 * (1 - j / 127) ** 1.5
        for i in range(16):
            shade_top.px[j][i] = (0.02, 0.04, 0.08, a)
    out["shade_top"] = shade_top
    # The weapon offer's level badge: an orange disc with a light rim, for a number.
    badge = Canvas(128, 128)
    badge.fill(circle(64, 67, 54), SHADOW, 3)
    badge.fill(circle(64, 64, 54), rgba("#FFFFFF"))
    badge.fill(circle(64, 64, 46), rgba("#FF9F1C"))
    out["badge"] = badge
    # The weapon offer's frame: a light square with a stronger rim.
    frame = Canvas(128, 128)
    frame.fill(box(64, 64, 60, 60, 22), rgba("#FFFFFF", 0.9))
    frame.fill(box(64, 64, 52, 52, 16), rgba("#DCE6F2"))
    out["weapon_frame"] = frame
    return out


def wheel_picture(size=512):
    """The lucky wheel: eight coloured sectors, sector k centred k * 45 degrees clockwise
    from the top (where the pointer stands), white dividers, a gold rim with lights and
    a hub. Painted pixel by pixel from the angle and radius, edges smoothed by distance."""
    c = Canvas(size, size)
    m = size / 2
    rim_outer = m - 6
    face = rim_outer * 0.88
    c.fill(circle(m, m + 6, rim_outer), rgba("#000000", 0.3), 6)
    c.fill(circle(m, m, rim_outer), rgba("#FFB300"))
    c.fill(ring(m, m, rim_outer - 3, 3), rgba("#FFE08A"))
    colours = [rgba(h) for h in ("#FF5A5F", "#FFC935", "#3DBE7A", "#3D8BFF", "#FF8A3D", "#B36BFF",
                                 "#2EC4C4", "#FF6FB5")]
    divider = rgba("#FFFFFF")
    for j in range(size):
        row = c.px[j]
        y = j + 0.5 - m
        for i in range(size):
            x = i + 0.5 - m
            r = math.hypot(x, y)
            if r > face + 1:
                continue
            a = math.degrees(math.atan2(x, -y)) % 360.0
            k = int(((a + 22.5) % 360.0) // 45)
            cr, cg, cb, _ = colours[k]
            # Lighter towards the middle, a touch darker at the edge.
            t = r / face
            shade = 1.12 - 0.22 * t
            colour = (min(cr * shade, 1.0), min(cg * shade, 1.0), min(cb * shade, 1.0))
            off = (a + 22.5) % 45.0
            edge = r * math.sin(math.radians(min(off, 45.0 - off)))
            line = min(max(3.5 - edge, 0.0), 1.0)
            colour = tuple(colour[n] * (1 - line) + divider[n] * line for n in range(3))
            cover = min(max(face - r + 0.5, 0.0), 1.0)
            Canvas.blend(row, i, (colour[0], colour[1], colour[2], cover))
    lights = 16
    for n in range(lights):
        ang = math.radians(n * 360.0 / lights + 11.25)
        lx = m + math.sin(ang) * (rim_outer * 0.94)
        ly = m - math.cos(ang) * (rim_outer * 0.94)
        rad = rim_outer * 0.035
        c.fill_in(circle(lx, ly, rad), rgba("#FFFBE6"), lx - rad - 2, ly - rad - 2, lx + rad + 2, ly + rad + 2)
    hub = rim_outer * 0.17
    c.fill_in(circle(m, m + 3, hub), rgba("#000000", 0.3), m - hub - 6, m - hub - 6, m + hub + 6, m + hub + 9, 3)
    c.fill_in(circle(m, m, hub), rgba("#FFB300"), m - hub - 2, m - hub - 2, m + hub + 2, m + hub + 2)
    c.fill_in(circle(m, m, hub * 0.78), rgba("#FFE08A"), m - hub, m - hub, m + hub, m + hub)
    c.fill_in(star(m, m + hub * 0.06, hub * 0.62, hub * 0.28), rgba("#FF8F00"), m - hub, m - hub, m + hub, m + hub)
    return c


def chest(open_lid, size=220):
    """A treasure chest; open, it glows and shows its coins."""
    c = Canvas(size, size)
    s = size / 220.0
    wood, dark, gold = rgba("#B5562B"), rgba("#7A3413"), rgba("#FFC935")
    c.fill(box(110 * s, 196 * s, 84 * s, 10 * s, 10 * s), rgba("#000000", 0.25), 4)
    if open_lid:
        c.glow(110 * s, 92 * s, 104 * s, 70 * s, rgba("#FFF3B0", 0.9), 1.4)
        c.fill(polygon([(34 * s, 100 * s), (186 * s, 100 * s), (176 * s, 34 * s), (44 * s, 34 * s)]), dark)
        c.fill(polygon([(42 * s, 96 * s), (178 * s, 96 * s), (170 * s, 42 * s), (50 * s, 42 * s)]), wood)
        for cx, cy in ((80, 106), (108, 98), (136, 104), (94, 90), (124, 88)):
            c.fill(circle(cx * s, cy * s, 16 * s), rgba("#E39B17"))
            c.fill(circle(cx * s, (cy - 2) * s, 13 * s), gold)
    body = box(110 * s, 150 * s, 80 * s, 44 * s, 10 * s)
    c.fill(grow(body, 4 * s), dark)
    c.fill(body, wood)
    c.fill(box(110 * s, 112 * s, 80 * s, 6 * s, 3 * s), dark)
    for bx in (56, 164):
        c.fill(box(bx * s, 150 * s, 8 * s, 44 * s, 2 * s), gold)
    if not open_lid:
        lid = box(110 * s, 84 * s, 82 * s, 30 * s, 28 * s)
        c.fill(grow(lid, 4 * s), dark)
        c.fill(lid, wood)
        for bx in (56, 164):
            c.fill(box(bx * s, 86 * s, 8 * s, 30 * s, 2 * s), gold)
        c.fill(box(110 * s, 80 * s, 60 * s, 6 * s, 3 * s), rgba("#FFFFFF", 0.18))
    c.fill(box(110 * s, 120 * s, 16 * s, 20 * s, 5 * s), gold)
    c.fill(circle(110 * s, 116 * s, 5 * s), dark)
    c.fill(box(110 * s, 126 * s, 2.5 * s, 7 * s, 1 * s), dark)
    return c


def reward_pictures():
    out = {}
    out["wheel"] = wheel_picture()
    # The pointer over the wheel's top: a red drop pointing down.
    pointer = Canvas(120, 160)
    drop = union(circle(60, 54, 44), polygon([(22, 76), (98, 76), (60, 152)]))
    pointer.fill(grow(drop, 6), rgba("#000000", 0.3), 4)
    pointer.fill(grow(drop, 5), WHITE)
    pointer.fill(drop, rgba("#E0393E"))
    pointer.fill(circle(60, 54, 16), WHITE)
    out["wheel_pointer"] = pointer
    # A sector already won today: a dark badge with a check.
    mark = Canvas(110, 110)
    mark.fill(circle(55, 55, 50), rgba("#10131A", 0.72))
    mark.fill(ring(55, 55, 46, 3), rgba("#9CFFB8"))
    mark.fill(union(segment(32, 57, 48, 73, 7), segment(48, 73, 80, 38, 7)), rgba("#9CFFB8"))
    out["wheel_won"] = mark
    out["box_closed"] = chest(False)
    out["box_open"] = chest(True)
    # The flop's cards: face down (a blue back with a star), and turned (cream with coins).
    back = Canvas(300, 420)
    back.fill(box(150, 216, 140, 200, 28), rgba("#000000", 0.3), 6)
    back.fill(box(150, 210, 140, 200, 28), rgba("#E9F1FF"))
    back.fill(box(150, 210, 124, 184, 20), rgba("#2F6FD6"))
    back.fill(box(150, 210, 108, 168, 14), rgba("#3D8BFF"))
    back.fill(polygon([(150, 92), (232, 210), (150, 328), (68, 210)]), rgba("#FFFFFF", 0.22))
    back.fill(star(150, 214, 62, 27), rgba("#FFC935"))
    out["card_back"] = back
    front = Canvas(300, 420)
    front.fill(box(150, 216, 140, 200, 28), rgba("#000000", 0.3), 6)
    front.fill(box(150, 210, 140, 200, 28), rgba("#FFE08A"))
    front.fill(box(150, 210, 124, 184, 20), rgba("#FFF8E1"))
    front.glow(150, 170, 120, 120, rgba("#FFE082", 0.9), 1.5)
    for cx, cy, r in ((118, 190, 40), (184, 182, 36), (150, 140, 44)):
        front.fill(circle(cx, cy + 4, r), rgba("#000000", 0.18), 3)
        front.fill(circle(cx, cy, r), rgba("#E39B17"))
        front.fill(circle(cx, cy - 3, r * 0.84), rgba("#FFC935"))
        front.fill(ring(cx, cy - 3, r * 0.58, 3), rgba("#E39B17"))
    out["card_gold"] = front
    # The card buttons: ready (green) and used (grey); and the free card's label.
    for name, top, lip in (("flop_button", "#2FB360", "#1E7D42"), ("flop_button_done", "#8E97A5", "#5B6472")):
        b = Canvas(260, 110)
        b.fill(box(130, 60, 122, 46, 40), rgba(lip))
        b.fill(box(130, 54, 122, 46, 40), rgba(top))
        b.fill(box(130, 32, 100, 10, 10), rgba("#FFFFFF", 0.25))
        out[name] = b
    tap = Canvas(64, 78)
    shape = hand_shape(27, 7, 68)
    tap.fill(grow(shape, 4), rgba("#1B2230"))
    tap.fill(shape, WHITE)
    out["flop_free"] = tap
    # The online reward's gift, with a ribbon.
    gift = Canvas(180, 180)
    gift.fill(box(90, 112, 66, 54, 10), rgba("#000000", 0.25), 4)
    gift.fill(box(90, 106, 66, 54, 10), rgba("#E0393E"))
    gift.fill(box(90, 62, 74, 16, 8), rgba("#FF5A5F"))
    gift.fill(box(90, 100, 12, 62, 2), rgba("#FFC935"))
    gift.fill(union(circle(68, 36, 18), circle(112, 36, 18)), rgba("#FFC935"))
    gift.fill(union(circle(68, 36, 8), circle(112, 36, 8)), rgba("#E39B17"))
    out["gift"] = gift
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    for sub, made in (("hud", pictures), ("pages", page_pictures), ("rewards", reward_pictures)):
        folder = os.path.join(assets, "ui", sub)
        os.makedirs(folder, exist_ok=True)
        for name, canvas in sorted(made().items()):
            canvas.save(os.path.join(folder, name + ".png"))
            print("wrote", os.path.join("ui", sub, name + ".png"))


if __name__ == "__main__":
    main()
