#!/usr/bin/env python3
"""Draws the pictures of the daily pages: the seven-day sign-in's reward tiles (gold,
skin, the big day-7 tile, their claimed looks and the day markers), the main page's
roulette and sign-in buttons, and the share and rating pop-ups' marks.

Same flat, anti-aliased style as gen_ui_pictures.py, whose shapes and canvas it uses;
byte-identical from run to run.

Usage: tools/gen_daily_pictures.py [assets dir]   (default: assets next to tools/)
Writes <assets>/ui/daily/*.png.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_ui_pictures import (SHADOW, WHITE, Canvas, box, circle, polygon, rgba,  # noqa: E402
                             ring, segment, star, subtract, union)


def coin(c, cx, cy, r):
    c.fill(circle(cx, cy + r * 0.1, r), SHADOW, 2)
    c.fill(circle(cx, cy, r), rgba("#E39B17"))
    c.fill(circle(cx, cy, r * 0.8), rgba("#FFC935"))
    c.fill(star(cx, cy + r * 0.03, r * 0.48, r * 0.22), rgba("#E39B17"))


def gift(c, cx, cy, s, body="#FF5A6E", band="#FFD23F"):
    c.fill(box(cx, cy + s * 0.2, s * 0.46, s * 0.34, s * 0.06), SHADOW, 3)
    c.fill(box(cx, cy + s * 0.16, s * 0.42, s * 0.32, s * 0.06), rgba(body))
    c.fill(box(cx, cy - s * 0.18, s * 0.48, s * 0.1, s * 0.05), rgba(body))
    c.fill(box(cx, cy - s * 0.18, s * 0.48, s * 0.03), rgba("#000000", 0.15))
    c.fill(box(cx, cy, s * 0.08, s * 0.48), rgba(band))
    c.fill(union(circle(cx - s * 0.14, cy - s * 0.34, s * 0.11), circle(cx + s * 0.14, cy - s * 0.34, s * 0.11)),
           rgba(band))
    c.fill(union(circle(cx - s * 0.14, cy - s * 0.34, s * 0.05), circle(cx + s * 0.14, cy - s * 0.34, s * 0.05)),
           rgba(body))


def check(c, cx, cy, s):
    c.fill(circle(cx, cy + 3, s * 0.5), SHADOW, 3)
    c.fill(circle(cx, cy, s * 0.5), rgba("#2FB360"))
    w = s * 0.07
    c.fill(union(segment(cx - s * 0.22, cy + s * 0.01, cx - s * 0.06, cy + s * 0.17, w),
                 segment(cx - s * 0.06, cy + s * 0.17, cx + s * 0.24, cy - s * 0.16, w)), WHITE)


def tile(w, h, fill, rim):
    c = Canvas(w, h)
    c.fill(box(w / 2, h / 2 + 4, w / 2 - 6, h / 2 - 8, 22), rgba("#000000", 0.35), 4)
    c.fill(box(w / 2, h / 2, w / 2 - 6, h / 2 - 8, 22), rgba(rim))
    c.fill(box(w / 2, h / 2, w / 2 - 12, h / 2 - 14, 17), rgba(fill))
    c.fill(box(w / 2, h * 0.3, w / 2 - 22, h * 0.12, 12), rgba("#FFFFFF", 0.12))
    return c


def daily_pictures():
    out = {}
    # Unclaimed tiles: gold (a coin pile), a skin (a gift), and the wide day-7 tile.
    gold = tile(200, 232, "#2B6CB0", "#9CC8F5")
    for dx, dy in ((-26, 18), (26, 18), (0, -8)):
        coin(gold, 100 + dx, 112 + dy, 34)
    out["tile_gold"] = gold
    skin = tile(200, 232, "#6B46C1", "#D6C6FF")
    gift(skin, 100, 118, 104)
    out["tile_skin"] = skin
    big = tile(440, 232, "#B7791F", "#FFE29A")
    big.glow(220, 116, 200, 100, rgba("#FFF3B0", 0.5), 2.0)
    gift(big, 160, 118, 120, "#E53E3E")
    for dx, dy in ((0, 30), (52, 30), (26, 0)):
        coin(big, 280 + dx, 100 + dy, 34)
    out["tile_big"] = big
    # Claimed: the tile dims and a green tick sits on it.
    for name, w in (("tile_open", 200), ("tile_big_open", 440)):
        t = tile(w, 232, "#3A4150", "#6B7280")
        check(t, w / 2, 116, 96)
        out[name] = t
    # Day markers: a bright tab on today's tile, a quiet one on the others.
    for name, fill, rim in (("marker_today", "#FFD23F", "#FFF6C8"), ("marker_day", "#1E2533", "#4A5160")):
        m = Canvas(152, 48)
        m.fill(box(76, 26, 72, 20, 18), rgba("#000000", 0.3), 3)
        m.fill(box(76, 24, 72, 20, 18), rgba(rim))
        m.fill(box(76, 24, 66, 15, 14), rgba(fill))
        out[name] = m
    # Main page buttons: a roulette wheel and a calendar page.
    wheel = Canvas(128, 128)
    wheel.fill(circle(64, 68, 56), SHADOW, 3)
    wheel.fill(circle(64, 64, 56), rgba("#FFFFFF"))
    colours = ("#FF5A6E", "#FFD23F", "#2FB360", "#3B82F6")
    for k in range(8):
        a0 = k * math.pi / 4
        a1 = a0 + math.pi / 4
        wheel.fill(polygon([(64, 64), (64 + 50 * math.cos(a0), 64 + 50 * math.sin(a0)),
                            (64 + 50 * math.cos((a0 + a1) / 2) * 1.08, 64 + 50 * math.sin((a0 + a1) / 2) * 1.08),
                            (64 + 50 * math.cos(a1), 64 + 50 * math.sin(a1))]), rgba(colours[k % 4]))
    wheel.fill(subtract(circle(64, 64, 60), circle(64, 64, 50)), rgba("#1E2533"))
    wheel.fill(circle(64, 64, 11), rgba("#1E2533"))
    wheel.fill(polygon([(54, 2), (74, 2), (64, 22)]), rgba("#FF3B30"))
    out["icon_wheel"] = wheel
    cal = Canvas(128, 128)
    cal.fill(box(64, 70, 52, 50, 14), SHADOW, 3)
    cal.fill(box(64, 66, 52, 50, 14), WHITE)
    cal.fill(subtract(box(64, 34, 52, 18, 14), box(64, 52, 52, 4)), rgba("#FF5A6E"))
    cal.fill(box(64, 40, 52, 12), rgba("#FF5A6E"))
    for x in (40, 88):
        cal.fill(box(x, 18, 6, 12, 5), rgba("#1E2533"))
    cal.fill(star(64, 82, 26, 12), rgba("#FFC935"))
    out["icon_calendar"] = cal
    # Share: three linked dots; rating: a star over a speech bubble is the ribbon's job.
    share = Canvas(96, 96)
    pts = ((30, 48), (68, 26), (68, 70))
    share.fill(union(segment(30, 48, 68, 26, 5), segment(30, 48, 68, 70, 5)), WHITE)
    for x, y in pts:
        share.fill(circle(x, y, 14), WHITE)
    out["icon_share"] = share
    # A camera frame around the screenshot on the share page.
    frame = Canvas(96, 96)
    frame.fill(subtract(box(48, 48, 44, 44, 18), box(48, 48, 34, 34, 10)), WHITE)
    frame.fill(ring(48, 48, 46, 1.2), rgba("#000000", 0.2))
    out["photo_frame"] = frame
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    folder = os.path.join(assets, "ui", "daily")
    os.makedirs(folder, exist_ok=True)
    for name, canvas in sorted(daily_pictures().items()):
        canvas.save(os.path.join(folder, name + ".png"))
        print("wrote", os.path.join("ui", "daily", name + ".png"))


if __name__ == "__main__":
    main()
