#!/usr/bin/env python3
"""Writes the level scenes that have no hand-made layout yet.

Each placeholder is a small, valid, playable-looking stage: the game flow, a camera,
light and sky, and a floor strip with walls and a few crates in a colour theme of
its own. Hand-made levels replace these files one by
one; the script never overwrites a scene whose first line does not carry its marker.

Usage: tools/gen_placeholder_levels.py [assets dir]   (default: assets next to tools/)
"""
import json
import os
import sys

MARKER = "// placeholder level, written by tools/gen_placeholder_levels.py"
LEVELS = range(1, 16)
# (floor, walls, crates) per theme; levels cycle through them.
THEMES = [
    ("#6E8B74", "#C9B99A", "#B5651D"),
    ("#7A8FA6", "#D8D2C4", "#8C5A3C"),
    ("#9A8C6E", "#E4D6B7", "#5E7D4F"),
    ("#6D6F78", "#B8BCC6", "#A0522D"),
    ("#8A6F5A", "#E0C9A6", "#4F6D7A"),
]


def material(color, **extra):
    m = {"color": color}
    m.update(extra)
    return m


def box(name, position, scale, color, collider=True, layer=None):
    obj = {
        "name": name,
        "transform": {"position": position, "scale": scale},
        "components": [{"type": "MeshRenderer", "primitive": "Box", "material": material(color)}],
    }
    if collider:
        obj["components"].append({"type": "BoxCollider"})
    if layer:
        obj["layer"] = layer
    return obj


def level(n):
    floor, walls, crates = THEMES[(n - 1) % len(THEMES)]
    length = 24 + 2 * (n % 4)
    objects = [
        {"prefab": "prefabs/GameFlow"},
        {
            "name": "Main Camera",
            "tag": "MainCamera",
            "transform": {"position": [0, 14, -9], "rotation": [52, 0, 0]},
            "components": [{"type": "Camera", "fieldOfView": 50}],
        },
        {
            "name": "Directional Light",
            "transform": {"position": [0, 10, 0], "rotation": [55, -35, 0]},
            "components": [{"type": "Light"}],
        },
        {"name": "Render Settings", "components": [{"type": "RenderSettings"}]},
        # The floor reaches back under the camera so the view's lower edge shows ground.
        box("Floor", [0, -0.1, length / 2 - 9], [10, 0.2, length + 10], floor, layer="Ground"),
        box("Wall Left", [-5.2, 0.6, length / 2 - 9], [0.4, 1.2, length + 10], walls),
        box("Wall Right", [5.2, 0.6, length / 2 - 9], [0.4, 1.2, length + 10], walls),
    ]
    for i in range(3 + n % 3):
        side = -1 if i % 2 == 0 else 1
        objects.append(box("Crate %d" % (i + 1), [side * 2.6, 0.5, 3 + i * (length - 8) / 4.0], [1, 1, 1], crates,
                           layer="Cover"))
    return {"objects": objects}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    scenes = os.path.join(assets, "scenes")
    os.makedirs(scenes, exist_ok=True)
    for n in LEVELS:
        path = os.path.join(scenes, "Vantor-Game-Level %d.json" % n)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                if f.readline().rstrip("\n") != MARKER:
                    continue  # a hand-made level: leave it
        with open(path, "w", encoding="utf-8") as f:
            f.write(MARKER + "\n")
            json.dump(level(n), f, ensure_ascii=False, indent=1)
            f.write("\n")
    print("placeholder levels written to", scenes)


if __name__ == "__main__":
    main()
