#!/usr/bin/env python3
"""Builds level scenes from short level descriptions.

Each level is a small text file in tools/levels/ (one line per piece: the arena, the
path and its branches, walls, guard posts, soldiers, robots, lasers, doors, keys, money,
props, the finish) and becomes assets/scenes/Vantor-Game-Level <n>.json. The scenes are
checked in; run this after editing a description:

    tools/level_tool.py                 write every described level
    tools/level_tool.py 4 7             write levels 4 and 7 only
    tools/level_tool.py --check         fail when a checked-in scene differs from its description

A mistake in a description stops the tool with "<file>:<line>: <what is wrong>" and
writes nothing, so a scene on disk is never half-made.

Description lines (coordinates are x,z on the floor; the way runs towards +z; the
corridor between the side walls is x in [-5, 5]):

    title    <text>                          the scene's first comment line
    theme    floor=#hex wall=#hex yard=#hex  colours (optional)
    light    <intensity>                     sun strength (optional)
    arena    <z back> <z front>              floor and end walls
    path     x,z x,z ...                     a path; the spy starts on the first one's first point
    path     x,z ... loop                    a closed path (last): the spy circles it, e.g. round a boss yard
    way      <name> x,z x,z ... [mark=x,z]   a branch of the path above (first way = first choice);
                                             the next `path` line continues every way
    wall     x,z <w>x<d> [h=1.2] [color=#hex]
    post     east|west <z near> <z far> door=<z>-<z> [depth=3.8]
                                             a guard room against a side wall with a doorway
                                             towards the corridor
    doorway  <z> [x=0] [locked] [id=name]    a wall across the corridor with a sliding door
    soldier  x,z [face=north|south|east|west|<deg>] [dwell=s] [level=n] [route=x,z;x,z;...] [loop]
             [sight=<far>/<near>]           a longer two-band cone (the prefab's is 8/4)
    robot    x,z [face=...] [dwell=s] [route=...] [loop] [sight=<far>/<near>]   (the prefab's is 7/3.5)
    laser    x,z [width=4] [turn] [blink=<on>/<off>[@<start>]]
    key      x,z [opens=<door id>]
    coins    x,z x,z [n=5] [value=5]         a line of n coins from the first point to the second
    crate    x,z
    barrel   x,z
    lamp     x,z
    finish   x,z                             the finish line
    target   x,z                             a generator to shoot down instead of a finish line
    cinematic x,z look=x,z [time=2.5]        a volume that shows the place `look` for a moment
"""
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS_DIR = os.path.join(HERE, "levels")
ASSETS = os.path.join(HERE, "..", "assets")
MARKER = "written by tools/level_tool.py"

DEFAULT_THEME = {"floor": "#6E8B74", "wall": "#C9B99A", "yard": "#58705E"}
FACINGS = {"north": 0, "east": 90, "south": 180, "west": -90}
CORRIDOR_HALF = 5.0
DOOR_HALF = 1.6  # the door prefab's opening with its frames
BEAM_LENGTH = 4.0  # the laser prefabs' beam
DOOR_VOLUME_HALF_DEPTH = 3.0  # the door prefab's trigger volume reaches 3 m either side
KEY_REACH = 0.7  # the key pickup's trigger radius
DOOR_CLEAR_HALF = 0.8  # the part of the opening the spy's body passes without touching the frame


class DescriptionError(Exception):
    pass


def fail(where, message):
    raise DescriptionError("%s: %s" % (where, message))


def number(where, text, what):
    try:
        value = float(text)
    except ValueError:
        fail(where, "%s must be a number, not \"%s\"" % (what, text))
    if not math.isfinite(value):
        fail(where, "%s must be a finite number, not \"%s\"" % (what, text))
    return value


def point(where, text, what="a point"):
    parts = text.split(",")
    if len(parts) != 2:
        fail(where, "%s must be x,z, not \"%s\"" % (what, text))
    return (number(where, parts[0], what + " x"), number(where, parts[1], what + " z"))


def split_args(where, words, flags=(), options=()):
    """Positional words, key=value options and bare flags, each checked against what the piece takes."""
    positional, opts = [], {}
    for w in words:
        if "=" in w:
            k, v = w.split("=", 1)
            if k not in options:
                fail(where, "unknown option \"%s\" (takes: %s)" % (k, ", ".join(options) or "none"))
            if k in opts:
                fail(where, "option \"%s\" given twice" % k)
            opts[k] = v
        elif w in flags:
            opts[w] = True
        else:
            positional.append(w)
    return positional, opts


def facing(where, text):
    if text in FACINGS:
        return FACINGS[text]
    return number(where, text, "face")


def round3(v):
    r = round(v, 3)
    return 0 if r == 0 else (int(r) if r == int(r) else r)


def pos(x, z, y=0.0):
    return [round3(x), round3(y), round3(z)]


class Level:
    def __init__(self, n, source):
        self.n = n
        self.source = source
        self.title = None
        self.theme = dict(DEFAULT_THEME)
        self.light = None
        self.arena = None
        self.paths = []  # [{"id", "points", "ways": [...], "where"}]
        self.pending_ways = None  # ways waiting for the path that continues them
        self.pieces = []  # scene objects in order
        self.doors = {}  # id -> where
        self.keys = []  # (opens, where)
        self.coins = []  # PresetDropper drops
        self.finish = None
        self.target = None
        self.soldiers = 0
        self.counter = {}

    def next_id(self, kind):
        self.counter[kind] = self.counter.get(kind, 0) + 1
        return "%s%d" % (kind, self.counter[kind])


def box(name, x, z, w, d, h, color, y=None, collider=True, layer=None):
    obj = {"name": name, "transform": {"position": pos(x, z, h / 2 if y is None else y), "scale": [round3(w), round3(h), round3(d)]},
           "components": [{"type": "MeshRenderer", "primitive": "Box", "material": {"color": color}}]}
    if collider:
        obj["components"].append({"type": "BoxCollider"})
    if layer:
        obj["layer"] = layer
    return obj


def parse(n, path):
    level = Level(n, os.path.relpath(path, os.path.join(HERE, "..")))
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    for i, raw in enumerate(lines, 1):
        where = "%s:%d" % (level.source, i)
        # A comment starts with "#" at the start of a line or after a space (colours are "=#hex").
        line = re.sub(r"(^|\s)#.*$", "", raw).strip()
        if not line:
            continue
        word, _, rest = line.partition(" ")
        handler = PIECES.get(word)
        if not handler:
            fail(where, "unknown piece \"%s\" (known: %s)" % (word, ", ".join(sorted(PIECES))))
        handler(level, where, rest.strip())
    where = level.source
    if not level.title:
        fail(where, "no title line")
    if not level.arena:
        fail(where, "no arena line")
    if not level.paths:
        fail(where, "no path line")
    if level.pending_ways:
        fail(level.pending_ways[-1]["where"], "the ways lead nowhere: a path line must follow them")
    if not level.finish and not level.target and n % 5 != 0:
        fail(where, "no finish or target: only a boss level (a multiple of 5) is won by its soldiers alone")
    if n % 5 == 0 and level.soldiers == 0:
        fail(where, "a boss level needs soldiers: it is won when every one is down")
    for door_id, (dwhere, dx, dz) in level.doors.items():
        for pts, pwhere in [(p["points"], p["where"]) for p in level.paths] + \
                [(w["points"], w["where"]) for p in level.paths for w in p["ways"]]:
            for (ax, az), (bx, bz) in zip(pts, pts[1:]):
                if (az - dz) * (bz - dz) > 0 or az == bz:
                    continue
                cx = ax + (bx - ax) * (dz - az) / (bz - az)
                # The spy walks by the path, not by the walls: he must pass the opening
                # clear of its frame, and inside the volume that opens the door.
                if abs(cx - dx) > DOOR_CLEAR_HALF:
                    fail(pwhere, "the path crosses door \"%s\" (z %g) at x %g, not through its opening "
                         "(x %g to %g)" % (door_id, dz, cx, dx - DOOR_CLEAR_HALF, dx + DOOR_CLEAR_HALF))
    for opens, kwhere, (kx, kz) in level.keys:
        if opens not in level.doors:
            fail(kwhere, "the key opens \"%s\", which is no door id of this level (%s)" %
                 (opens, ", ".join(sorted(level.doors)) or "none"))
        _, dx, dz = level.doors[opens]
        # A door opens when the spy walks into its volume; a key picked up inside it
        # unlocks a door that then never sees him arrive.
        if abs(kz - dz) < DOOR_VOLUME_HALF_DEPTH + KEY_REACH and abs(kx - dx) < DOOR_HALF + KEY_REACH:
            fail(kwhere, "the key lies inside the volume of door \"%s\" (z %g, %g deep each side): "
                 "put it where the spy takes it before he reaches the door" % (opens, dz, DOOR_VOLUME_HALF_DEPTH))
    return level


def p_title(level, where, rest):
    text = rest
    if not text:
        fail(where, "the title is empty")
    level.title = text


def p_theme(level, where, rest):
    _, opts = split_args(where, rest.split(), options=("floor", "wall", "yard"))
    for k, v in opts.items():
        if not re.fullmatch(r"#[0-9A-Fa-f]{6}", v):
            fail(where, "%s must be a colour like #6E8B74, not \"%s\"" % (k, v))
        level.theme[k] = v


def p_light(level, where, rest):
    level.light = number(where, rest, "light")


def p_arena(level, where, rest):
    words = rest.split()
    if len(words) != 2:
        fail(where, "arena takes the back and front z, e.g. \"arena -14 40\"")
    back, front = number(where, words[0], "back z"), number(where, words[1], "front z")
    if front - back < 10:
        fail(where, "the arena must be at least 10 long (back %g, front %g)" % (back, front))
    level.arena = (back, front)


def points_of(where, words, what):
    pts = [point(where, w, what) for w in words]
    for x, _ in pts:
        if abs(x) > CORRIDOR_HALF:
            fail(where, "%s at x %g lies outside the corridor (-5..5)" % (what, x))
    return pts


def p_path(level, where, rest):
    words, opts = split_args(where, rest.split(), flags=("loop",))
    if level.paths and level.paths[-1].get("closed"):
        fail(where, "nothing follows a loop path: the spy walks it until the level is won")
    pts = points_of(where, words, "path point")
    if len(pts) < 2:
        fail(where, "a path needs at least two points")
    for (ax, az), (bx, bz) in zip(pts, pts[1:] + (pts[:1] if opts.get("loop") else [])):
        if math.dist((ax, az), (bx, bz)) < 0.01:
            fail(where, "two points in a row at %g,%g: a loop closes by itself, and a path never "
                 "stands still" % (ax, az))
    entry = {"id": "path" if not level.paths else "path%d" % (len(level.paths) + 1), "points": pts, "ways": [],
             "where": where, "closed": bool(opts.get("loop"))}
    if level.pending_ways:
        for way in level.pending_ways:
            if math.dist(way["points"][-1], pts[0]) > 0.01:
                fail(where, "way \"%s\" ends at %g,%g but this path starts at %g,%g" %
                     (way["name"], *way["points"][-1], *pts[0]))
            way["next"] = entry["id"]
        level.pending_ways = None
    elif level.paths and not level.paths[-1]["ways"]:
        prev = level.paths[-1]
        if math.dist(prev["points"][-1], pts[0]) > 0.01:
            fail(where, "this path starts at %g,%g, away from the end of the one before (%g,%g)" %
                 (*pts[0], *prev["points"][-1]))
        prev["next"] = entry["id"]
    level.paths.append(entry)


def p_way(level, where, rest):
    if not level.paths:
        fail(where, "a way branches off a path: put a path line first")
    words, opts = split_args(where, rest.split(), options=("mark",))
    if len(words) < 3:
        fail(where, "a way takes a name and at least two points")
    name = words[0]
    pts = points_of(where, words[1:], "way point")
    parent = level.paths[-1]
    if level.pending_ways is None:
        if parent["ways"]:
            fail(where, "this path already branched: put a path line between two forks")
        level.pending_ways = parent["ways"]
    if math.dist(parent["points"][-1], pts[0]) > 0.01:
        fail(where, "way \"%s\" must start on the cross point %g,%g (the end of its path), not at %g,%g" %
             (name, *parent["points"][-1], *pts[0]))
    if len(parent["ways"]) == 3:
        fail(where, "at most three ways at one cross point")
    mark = point(where, opts["mark"], "mark") if "mark" in opts else None
    if mark is None:
        # The choice button hovers a little way along the branch.
        (ax, az), (bx, bz) = pts[0], pts[1]
        d = math.dist(pts[0], pts[1]) or 1
        t = min(1.0, 4.0 / d)
        mark = (ax + (bx - ax) * t, az + (bz - az) * t)
    parent["ways"].append({"id": "%s_%s" % (parent["id"], name), "name": name, "points": pts, "mark": mark,
                           "where": where})


def p_wall(level, where, rest):
    words, opts = split_args(where, rest.split(), options=("h", "color"))
    if len(words) != 2 or "x" not in words[1]:
        fail(where, "a wall takes x,z and a size WxD, e.g. \"wall 1.2,5 0.4x3.7\"")
    x, z = point(where, words[0])
    w, d = (number(where, s, "size") for s in words[1].split("x", 1))
    h = number(where, opts["h"], "h") if "h" in opts else 1.2
    if w <= 0 or d <= 0 or h <= 0:
        fail(where, "a wall's size must be positive")
    level.pieces.append(box("Wall %d" % (len(level.pieces) + 1), x, z, w, d, h, opts.get("color", level.theme["wall"])))


def p_post(level, where, rest):
    words, opts = split_args(where, rest.split(), options=("door", "depth"))
    if len(words) != 3 or words[0] not in ("east", "west") or "door" not in opts:
        fail(where, "a post takes east|west, the near and far z and door=z-z, e.g. \"post east 4 13 door=7.5-9.5\"")
    side = 1 if words[0] == "east" else -1
    near, far = number(where, words[1], "near z"), number(where, words[2], "far z")
    m = re.fullmatch(r"(-?[\d.]+)-(-?[\d.]+)", opts["door"])
    if not m:
        fail(where, "door must be z-z, not \"%s\"" % opts["door"])
    d0, d1 = number(where, m.group(1), "door z"), number(where, m.group(2), "door z")
    if not near < d0 < d1 < far:
        fail(where, "the doorway %g-%g must lie inside the post %g-%g" % (d0, d1, near, far))
    depth = number(where, opts["depth"], "depth") if "depth" in opts else 3.8
    inner = side * (CORRIDOR_HALF - depth)  # the partition's x
    color = level.theme["wall"]
    name = "%s Post at %g" % ("East" if side > 0 else "West", near)
    level.pieces.append(box(name + " Partition Near", inner, (near + d0) / 2, 0.4, d0 - near - 0.3 + 0.3, 1.2, color))
    level.pieces.append(box(name + " Partition Far", inner, (d1 + far) / 2, 0.4, far - d1, 1.2, color))
    mid = side * (CORRIDOR_HALF + abs(inner)) / 2
    level.pieces.append(box(name + " Wall Near", mid, near, depth, 0.4, 1.2, color))
    level.pieces.append(box(name + " Wall Far", mid, far, depth, 0.4, 1.2, color))


def p_doorway(level, where, rest):
    words, opts = split_args(where, rest.split(), flags=("locked",), options=("x", "id"))
    if len(words) != 1:
        fail(where, "a doorway takes its z, e.g. \"doorway 30 x=0 locked\"")
    z = number(where, words[0], "z")
    x = number(where, opts["x"], "x") if "x" in opts else 0.0
    if abs(x) + DOOR_HALF > CORRIDOR_HALF:
        fail(where, "the door at x %g does not fit in the corridor" % x)
    door_id = opts.get("id", level.next_id("door"))
    if door_id in level.doors:
        fail(where, "door id \"%s\" is used twice" % door_id)
    level.doors[door_id] = (where, x, z)
    color = "#8D96A0"
    left_w = (x - DOOR_HALF) + CORRIDOR_HALF
    right_w = CORRIDOR_HALF - (x + DOOR_HALF)
    if left_w > 0.05:
        level.pieces.append(box("Door Wall Left %s" % door_id, -CORRIDOR_HALF + left_w / 2, z, left_w, 0.5, 2.5, color))
    if right_w > 0.05:
        level.pieces.append(box("Door Wall Right %s" % door_id, CORRIDOR_HALF - right_w / 2, z, right_w, 0.5, 2.5, color))
    door = {"prefab": "prefabs/props/Door", "id": door_id, "name": "Door %s" % door_id, "transform": {"position": pos(x, z)}}
    if opts.get("locked"):
        door["overrides"] = [{"type": "VantorGame.Props.DoorSystem", "fields": {"locked": True}}]
    level.pieces.append(door)


def route(level, where, kind, at, opts):
    if "route" not in opts:
        return None
    pts = [point(where, t, "route point") for t in opts["route"].split(";") if t]
    if len(pts) < 2:
        fail(where, "a route needs at least two points")
    if math.dist(pts[0], at) > 0.01:
        fail(where, "a route starts where the %s stands (%g,%g), not at %g,%g" % (kind, *at, *pts[0]))
    rid = level.next_id(kind + "Route")
    level.pieces.append({"id": rid, "name": "%s Route %s" % (kind.title(), rid[len(kind) + 5:]),
                         "components": [{"type": "VantorGame.Control.PatrolPath"}],
                         "children": [{"name": "Point %d" % i, "transform": {"position": pos(px, pz)}}
                                      for i, (px, pz) in enumerate(pts)]})
    return rid


def guard(level, where, rest, kind):
    words, opts = split_args(where, rest.split(), flags=("loop",), options=("face", "dwell", "route", "level", "sight"))
    if len(words) != 1:
        fail(where, "a %s takes x,z and options, e.g. \"%s 2,8 face=west\"" % (kind, kind))
    at = point(where, words[0])
    rid = route(level, where, kind, at, opts)
    prefab = "prefabs/Soldier" if kind == "soldier" else "prefabs/Robot"
    controller = "VantorGame.Control.EnemyController" if kind == "soldier" else "VantorGame.Control.RobotController"
    fields = {}
    if rid:
        fields["patrolPath"] = {"ref": rid}
    if "dwell" in opts:
        fields["waypointDwellTime"] = number(where, opts["dwell"], "dwell")
    if opts.get("loop"):
        if not rid:
            fail(where, "loop needs a route")
        fields["loopPath"] = True
    obj_id = level.next_id(kind)
    obj = {"prefab": prefab, "id": obj_id, "name": "%s %s" % (kind.title(), obj_id[len(kind):]),
           "transform": {"position": pos(*at), "rotation": [0, facing(where, opts.get("face", "south")), 0]}}
    overrides = []
    if fields:
        overrides.append({"type": controller, "fields": fields})
    if "level" in opts:
        if kind != "soldier":
            fail(where, "a robot has no level")
        lv = number(where, opts["level"], "level")
        if lv < 1 or lv != int(lv):
            fail(where, "level must be a whole number 1 or more")
        overrides.append({"type": "VantorGame.Stats.BaseStats", "fields": {"startingLevel": int(lv)}})
    if "sight" in opts:
        # A longer look: the outer band of the cone reaches `far`, the inner one `near`.
        m = re.fullmatch(r"([\d.]+)/([\d.]+)", opts["sight"])
        if not m:
            fail(where, "sight must be far/near in metres, e.g. 12/5, not \"%s\"" % opts["sight"])
        far, near = float(m.group(1)), float(m.group(2))
        if not 0 < near < far <= 20:
            fail(where, "sight needs 0 < near < far <= 20 (got %g/%g)" % (far, near))
        overrides.append({"type": "VantorGame.Combat.EnemyVision",
                          "fields": {"vision_range": round3(far), "vision_near_range": round3(near)}})
    if overrides:
        obj["overrides"] = overrides
    level.pieces.append(obj)
    if kind == "soldier":
        level.soldiers += 1


def p_soldier(level, where, rest):
    guard(level, where, rest, "soldier")


def p_robot(level, where, rest):
    guard(level, where, rest, "robot")


def p_laser(level, where, rest):
    words, opts = split_args(where, rest.split(), flags=("turn",), options=("width", "blink"))
    if len(words) != 1:
        fail(where, "a laser takes x,z and options, e.g. \"laser 0,20 width=4 blink=2/1.5\"")
    x, z = point(where, words[0])
    width = number(where, opts["width"], "width") if "width" in opts else BEAM_LENGTH
    if width <= 0.5:
        fail(where, "a laser must be wider than 0.5")
    lid = level.next_id("laser")
    obj = {"id": lid, "name": "Laser %s" % lid[5:], "transform": {"position": pos(x, z)}}
    if opts.get("turn"):
        obj["transform"]["rotation"] = [0, 90, 0]
    if width != BEAM_LENGTH:
        obj["transform"]["scale"] = [round3(width / BEAM_LENGTH), 1, 1]
    if "blink" in opts:
        m = re.fullmatch(r"([\d.]+)/([\d.]+)(?:@([\d.]+))?", opts["blink"])
        if not m:
            fail(where, "blink must be on/off or on/off@start in seconds, e.g. 2/1.5@0.5, not \"%s\"" % opts["blink"])
        on, off = float(m.group(1)), float(m.group(2))
        start = float(m.group(3) or 0)
        if on <= 0 or off <= 0:
            fail(where, "a blinking laser needs time both on and off")
        obj["prefab"] = "prefabs/props/BlinkingLaser"
        obj["overrides"] = [{"type": "PlayableDirector", "fields": {
            "playableAsset": {"asset": timeline_for(level, where, on, off)}, "initialTime": round3(start % (on + off))}}]
    else:
        obj["prefab"] = "prefabs/props/Laser"
    level.pieces.append(obj)


TIMELINES = {}


def timeline_name(on, off):
    return "LaserBlink %g-%g" % (on, off)


def timeline_for(level, where, on, off):
    name = timeline_name(on, off)
    TIMELINES[name] = {"type": "TimelineAsset", "duration": round3(on + off), "tracks": [
        {"name": "Beam", "type": "Activation", "postPlaybackState": "LeaveAsIs",
         "clips": [{"start": 0, "duration": round3(on), "displayName": "on"}]}]}
    return "Timelines/" + name


def p_key(level, where, rest):
    words, opts = split_args(where, rest.split(), options=("opens",))
    if len(words) != 1:
        fail(where, "a key takes x,z, e.g. \"key 0,20 opens=door1\"")
    x, z = point(where, words[0])
    if "opens" not in opts:
        level.coins.append({"item": {"asset": "Items/Key"}, "number": 1, "offset": pos(x, z)})
        return
    level.keys.append((opts["opens"], where, (x, z)))
    level.pieces.append({"prefab": "prefabs/pickups/Key", "name": "Key for %s" % opts["opens"],
                         "transform": {"position": pos(x, z)},
                         "overrides": [{"type": "VantorGame.Pickups.Pickup", "fields": {
                             "item": {"asset": "Items/Key"},
                             "onPickedUp": [{"target": opts["opens"], "component": "VantorGame.Props.DoorSystem",
                                             "method": "unlockDoor"}]}}]})


def p_coins(level, where, rest):
    words, opts = split_args(where, rest.split(), options=("n", "value"))
    if len(words) != 2:
        fail(where, "coins take two points, e.g. \"coins -2.5,4 -2.5,10 n=4\"")
    a, b = point(where, words[0]), point(where, words[1])
    count = int(number(where, opts.get("n", "5"), "n"))
    value = int(number(where, opts.get("value", "5"), "value"))
    if count < 1 or value < 1:
        fail(where, "n and value must be 1 or more")
    for k in range(count):
        t = k / (count - 1) if count > 1 else 0
        level.coins.append({"item": {"asset": "Items/Coin"}, "number": value,
                            "offset": pos(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)})


def simple(prefab, label):
    def handler(level, where, rest):
        words = rest.split()
        if len(words) != 1:
            fail(where, "a %s takes x,z" % label.lower())
        x, z = point(where, words[0])
        level.counter[label] = level.counter.get(label, 0) + 1
        level.pieces.append({"prefab": prefab, "name": "%s %d" % (label, level.counter[label]),
                             "transform": {"position": pos(x, z)}})
    return handler


def p_finish(level, where, rest):
    if level.finish or level.target:
        fail(where, "a level has one finish or one target")
    x, z = point(where, rest.strip())
    level.finish = (x, z)
    level.pieces.append({"prefab": "prefabs/props/FinishVolume", "name": "Finish", "transform": {"position": pos(x, z)}})


def p_target(level, where, rest):
    if level.finish or level.target:
        fail(where, "a level has one finish or one target")
    x, z = point(where, rest.strip())
    level.target = (x, z)
    obj = {"prefab": "prefabs/props/Generator", "id": "finishTarget", "name": "Generator",
           "transform": {"position": pos(x, z), "rotation": [0, 180, 0]}}
    level.pieces.append(obj)


def p_cinematic(level, where, rest):
    words, opts = split_args(where, rest.split(), options=("look", "time"))
    if len(words) != 1 or "look" not in opts:
        fail(where, "a cinematic takes x,z and look=x,z, e.g. \"cinematic 0,10 look=0,34\"")
    x, z = point(where, words[0])
    lx, lz = point(where, opts["look"], "look")
    seconds = number(where, opts["time"], "time") if "time" in opts else 2.5
    if seconds <= 0.5:
        fail(where, "a cinematic must last longer than half a second")
    cid = level.next_id("cinematic")
    cam = cid + "Cam"
    name = "Overview %g" % seconds
    TIMELINES[name] = {"type": "TimelineAsset", "duration": round3(seconds), "tracks": [
        {"name": "Shots", "type": "Camera", "clips": [
            {"start": 0, "duration": round3(seconds), "displayName": "远景", "exposedName": "overviewCamera"}]}]}
    level.pieces.append({"id": cam, "name": "Overview Camera %s" % cid[9:],
                         "transform": {"position": pos(lx, lz - 12, 16), "rotation": [50, 0, 0]},
                         "components": [{"type": "VirtualCamera", "priority": 0, "fieldOfView": 60}]})
    level.pieces.append({"name": "Cinematic %s" % cid[9:], "transform": {"position": pos(x, z)},
                         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [10, 3, 1], "center": [0, 1.5, 0]},
                                        {"type": "PlayableDirector", "playableAsset": {"asset": "Timelines/" + name},
                                         "references": [{"name": "overviewCamera", "value": {"ref": cam}}]},
                                        {"type": "VantorGame.Levels.CinematicTrigger"}]})


PIECES = {
    "title": p_title, "theme": p_theme, "light": p_light, "arena": p_arena, "path": p_path, "way": p_way,
    "wall": p_wall, "post": p_post, "doorway": p_doorway, "soldier": p_soldier, "robot": p_robot,
    "laser": p_laser, "key": p_key, "coins": p_coins, "crate": simple("prefabs/props/CoverCrate", "Cover Crate"),
    "barrel": simple("prefabs/props/Barrel", "Barrel"), "lamp": simple("prefabs/props/Lamp", "Lamp"),
    "finish": p_finish, "target": p_target, "cinematic": p_cinematic,
}


def setup_objects(level):
    """The game flow, interface, cameras, death cinematic, shake and light every level shares."""
    flow = {"prefab": "prefabs/GameFlow"}
    if level.target:
        flow["overrides"] = [{"type": "VantorGame.Managers.GameManager", "fields": {"finishHealthObj": {"ref": "finishTarget"}}}]
    light = {"type": "Light"}
    if level.light is not None:
        light["intensity"] = level.light
    return [
        flow,
        {"id": "weaponStage", "prefab": "prefabs/ui/WeaponStage"},
        {"prefab": "prefabs/ui/UI", "overrides": [{"type": "VantorGame.Managers.UIManager",
                                                   "fields": {"avatarStage": {"ref": "weaponStage"}}}]},
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 12, -18], "rotation": [40, 0, 0]},
         "components": [{"type": "Camera", "fieldOfView": 60},
                        {"type": "CameraBrain", "defaultBlend": {"style": "EaseInOut", "time": 0.6}},
                        {"type": "ImpulseListener"}]},
        {"name": "Follow Camera", "transform": {"position": [0, 12, -18], "rotation": [40, 0, 0]},
         "components": [{"type": "VirtualCamera", "priority": 10, "follow": {"ref": "player"}, "followOffset": [0, 14, -10],
                         "fieldOfView": 60, "damping": 0.2},
                        {"type": "VantorGame.Control.FollowFraming", "lateralFollow": 0.5}]},
        {"id": "deathCam", "name": "Death Camera", "transform": {"position": [0, 6, -13], "rotation": [70, 0, 0]},
         "components": [{"type": "VirtualCamera", "priority": 0, "follow": {"ref": "player"}, "followOffset": [0, 5, -2],
                         "fieldOfView": 45},
                        {"type": "VantorGame.Control.FollowFraming", "threatShare": 0, "followFallenBody": True}]},
        {"id": "deathCinematic", "name": "Death Cinematic",
         "components": [{"type": "PlayableDirector", "playableAsset": {"asset": "Timelines/PlayerDeath"},
                         "extrapolationMode": "Hold", "references": [{"name": "deathCamera", "value": {"ref": "deathCam"}}]}]},
        {"name": "Camera Shake", "components": [{"type": "ImpulseSource", "amplitude": 0.3, "frequency": 12, "duration": 0.3}]},
        {"name": "Directional Light", "transform": {"position": [0, 10, 0], "rotation": [55, -35, 0]}, "components": [light]},
        {"name": "Render Settings", "components": [{"type": "RenderSettings"}]},
    ]


def arena_objects(level):
    back, front = level.arena
    length = front - back
    mid = (back + front) / 2
    t = level.theme
    return [
        {"name": "Yard", "transform": {"position": pos(0, mid, -0.35), "scale": [60, 0.2, round3(length + 50)]},
         "components": [{"type": "MeshRenderer", "primitive": "Box", "material": {"color": t["yard"]}}]},
        dict(box("Floor", 0, mid, 10, length, 0.2, t["floor"], y=-0.1, layer="Ground"),
             components=[{"type": "MeshRenderer", "primitive": "Box", "material": {"color": t["floor"]}},
                         {"type": "BoxCollider"}, {"type": "NavMeshSettings"}]),
        box("Wall Left", -5.2, mid, 0.4, length + 0.8, 1.2, t["wall"]),
        box("Wall Right", 5.2, mid, 0.4, length + 0.8, 1.2, t["wall"]),
        box("Wall Back", 0, back - 0.2, 10.8, 0.4, 1.2, t["wall"]),
        box("Wall Front", 0, front + 0.2, 10.8, 0.4, 1.2, t["wall"]),
    ]


def path_objects(level):
    out = []

    def path_obj(pid, name, pts, extra):
        comp = {"type": "VantorGame.Levels.LevelPath"}
        comp.update(extra)
        return {"id": pid, "name": name, "components": [comp],
                "children": [{"id": "%s_%d" % (pid, i), "name": "Waypoint %d" % i, "transform": {"position": pos(x, z)}}
                             for i, (x, z) in enumerate(pts)]}

    for k, p in enumerate(level.paths):
        extra = {}
        if p.get("next"):
            extra["nextPath"] = {"ref": p["next"]}
        if p["closed"]:
            extra["closed"] = True
        if p["ways"]:
            extra["crossPoint"] = {"ref": "%s_%d" % (p["id"], len(p["points"]) - 1)}
            extra["branchPaths"] = [{"ref": w["id"]} for w in p["ways"]]
            extra["uiBranch"] = {"ref": p["id"] + "Choices"}
        out.append(path_obj(p["id"], "Level Path" if k == 0 else "Level Path %d" % (k + 1), p["points"], extra))
        if p["ways"]:
            out.append({"id": p["id"] + "Choices", "name": "Branch Choices",
                        "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
                        "children": [{"name": "Choice %s" % w["name"], "transform": {"position": pos(*w["mark"], 1)},
                                      "components": [{"type": "Button"}]} for w in p["ways"]]})
            for w in p["ways"]:
                out.append(path_obj(w["id"], "Way %s" % w["name"], w["points"], {"nextPath": {"ref": w["next"]}}))
    start = level.paths[0]["points"][0]
    out.append({"prefab": "prefabs/Player", "id": "player", "transform": {"position": pos(*start)},
                "overrides": [{"type": "VantorGame.Control.PlayerController",
                               "fields": {"path": {"ref": "path"}, "deadPDir": {"ref": "deathCinematic"}}}]})
    return out


def scene_text(level):
    objects = setup_objects(level) + arena_objects(level) + path_objects(level) + level.pieces
    if level.coins:
        objects.append({"name": "Level Pickups", "components": [
            {"type": "VantorGame.Saving.SaveableEntity", "uniqueIdentifier": "level%d-pickups" % level.n},
            {"type": "VantorGame.Pickups.PresetDropper", "drops": level.coins}]})
    lines = ["// Level %d: %s" % (level.n, level.title),
             "// %s from %s: edit that file and run the tool, not this scene." % (MARKER, level.source),
             "{", ' "objects": [']
    for i, obj in enumerate(objects):
        lines.append("  " + json.dumps(obj, ensure_ascii=False) + ("," if i + 1 < len(objects) else ""))
    lines += [" ]", "}", ""]
    return "\n".join(lines)


def timeline_text(name, asset):
    return "// %s, %s for the levels that use it.\n%s\n" % (name, MARKER, json.dumps(asset, ensure_ascii=False, indent=1))


def described_levels():
    found = {}
    for fname in sorted(os.listdir(LEVELS_DIR)):
        m = re.fullmatch(r"level(\d+)\.txt", fname)
        if m:
            found[int(m.group(1))] = os.path.join(LEVELS_DIR, fname)
    return found


def main(argv):
    check = "--check" in argv
    wanted = [a for a in argv if a != "--check"]
    levels = described_levels()
    try:
        chosen = sorted(int(a) for a in wanted) if wanted else sorted(levels)
    except ValueError:
        print("level numbers are whole numbers: %s" % " ".join(wanted), file=sys.stderr)
        return 2
    outputs = {}
    timeline_for(None, None, 2, 2)  # the blinking laser prefab's own round
    try:
        for n in chosen:
            if n not in levels:
                raise DescriptionError("level %d has no description (tools/levels/level%02d.txt)" % (n, n))
            level = parse(n, levels[n])
            outputs[os.path.join(ASSETS, "scenes", "Vantor-Game-Level %d.json" % n)] = scene_text(level)
        for name, asset in TIMELINES.items():
            outputs[os.path.join(ASSETS, "Resources", "Timelines", name + ".json")] = timeline_text(name, asset)
    except DescriptionError as e:
        print(e, file=sys.stderr)
        return 1
    stale = []
    for path, text in outputs.items():
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, os.path.join(HERE, "..")))
    if not wanted:
        # Timelines this tool wrote for pieces that are gone.
        folder = os.path.join(ASSETS, "Resources", "Timelines")
        for fname in sorted(os.listdir(folder)):
            path = os.path.join(folder, fname)
            if path in outputs or not fname.endswith(".json"):
                continue
            with open(path, encoding="utf-8") as f:
                if MARKER not in f.readline():
                    continue
            if check:
                stale.append(path)
            else:
                os.remove(path)
                print("removed", os.path.relpath(path, os.path.join(HERE, "..")))
    if stale:
        for path in stale:
            print("out of date:", os.path.relpath(path, os.path.join(HERE, "..")), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
