#!/usr/bin/env python3
"""Writes the robot's model, built from primitive shapes like the character models.

assets/prefabs/robots/Robot.json: a squat white-and-red machine on a wheeled base with a
boxy head, one wide glowing eye slit, an antenna with a lamp and two clamp arms held
forward. It has no legs and no skin colour, so it reads as "not a soldier" at a glance
even at the size a phone shows it. The model carries no colliders: the robot prefab's own
capsule is what vision and physics see. It faces +z.

Run it again after changing the look; the JSON file is committed.
Usage: tools/gen_robot_model.py [assets dir]   (default: assets next to tools/)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_character_models import shape  # noqa: E402  (same shapes and materials as the characters)

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
HEADER = "// written by tools/gen_robot_model.py; edit the script, not this file\n"

SHELL = "#E9EDF2"      # painted shell
TRIM = "#D8342B"       # red panels: the robot's colour
DARK = "#2B2F36"       # wheels, joints
METAL = "#8C96A3"      # bare metal
EYE = "#FF3B2F"        # the eye glows red
EYE_GLOW = "#C01A10"


def group(name, pos, children, rot=None):
    t = {"position": list(pos)}
    if rot is not None:
        t["rotation"] = list(rot)
    return {"name": name, "transform": t, "children": children}


def wheel(side):
    x = 0.3 * side
    return group(f"Wheel{'Left' if side > 0 else 'Right'}", (x, 0.16, 0), [
        shape("Tyre", "Cylinder", DARK, rot=(0, 0, 90), scale=(0.32, 0.06, 0.32), shadows=True),
        shape("Hub", "Cylinder", METAL, (0.065 * side, 0, 0), rot=(0, 0, 90), scale=(0.14, 0.01, 0.14)),
    ])


def arm(side):
    x = 0.36 * side
    return group(f"Arm{'Left' if side > 0 else 'Right'}", (x, 0.78, 0.02), [
        shape("Shoulder", "Sphere", DARK, scale=(0.14, 0.14, 0.14)),
        shape("UpperArm", "Cylinder", METAL, (0.02 * side, -0.1, 0.08), rot=(-50, 0, 0), scale=(0.07, 0.12, 0.07)),
        shape("Forearm", "Box", SHELL, (0.02 * side, -0.17, 0.25), scale=(0.1, 0.1, 0.22)),
        shape("ClampTop", "Box", TRIM, (0.02 * side, -0.13, 0.39), scale=(0.11, 0.03, 0.09)),
        shape("ClampBottom", "Box", TRIM, (0.02 * side, -0.21, 0.39), scale=(0.11, 0.03, 0.09)),
    ])


def head():
    return group("Head", (0, 1.13, 0), [
        shape("Neck", "Cylinder", DARK, (0, -0.09, 0), scale=(0.16, 0.05, 0.16)),
        shape("Skull", "Box", SHELL, (0, 0.06, 0), scale=(0.46, 0.28, 0.38), shadows=True),
        shape("Brow", "Box", TRIM, (0, 0.17, 0.01), scale=(0.48, 0.05, 0.4)),
        shape("EyeSocket", "Box", DARK, (0, 0.06, 0.185), scale=(0.38, 0.1, 0.02)),
        shape("Eye", "Box", EYE, (0, 0.06, 0.197), scale=(0.3, 0.05, 0.01), emission=EYE_GLOW, unlit=True),
        shape("EarLeft", "Cylinder", METAL, (0.24, 0.06, 0), rot=(0, 0, 90), scale=(0.12, 0.02, 0.12)),
        shape("EarRight", "Cylinder", METAL, (-0.24, 0.06, 0), rot=(0, 0, 90), scale=(0.12, 0.02, 0.12)),
        shape("Antenna", "Cylinder", METAL, (0.13, 0.32, -0.08), scale=(0.02, 0.13, 0.02)),
        shape("AntennaLamp", "Sphere", EYE, (0.13, 0.46, -0.08), scale=(0.07, 0.07, 0.07), emission=EYE_GLOW,
              unlit=True),
    ])


def robot():
    body = group("Body", (0, 0, 0), [
        shape("Base", "Cylinder", DARK, (0, 0.2, 0), scale=(0.5, 0.07, 0.5), shadows=True),
        wheel(1), wheel(-1),
        shape("Hips", "Cylinder", METAL, (0, 0.32, 0), scale=(0.3, 0.06, 0.3)),
        shape("Torso", "Box", SHELL, (0, 0.66, 0), scale=(0.56, 0.56, 0.44), shadows=True),
        shape("ChestPanel", "Box", TRIM, (0, 0.7, 0.215), scale=(0.36, 0.26, 0.02)),
        shape("ChestLight", "Box", EYE, (0, 0.62, 0.227), scale=(0.2, 0.03, 0.01), emission=EYE_GLOW, unlit=True),
        shape("Belt", "Box", TRIM, (0, 0.42, 0), scale=(0.58, 0.06, 0.46)),
        shape("BackVent", "Box", DARK, (0, 0.7, -0.225), scale=(0.3, 0.3, 0.02)),
        arm(1), arm(-1),
        head(),
    ])
    return {"type": "Prefab", "root": {"name": "RobotModel", "children": [body]}}


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER)
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write("prefabs/robots/Robot.json", robot())


if __name__ == "__main__":
    main()
