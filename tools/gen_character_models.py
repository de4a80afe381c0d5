#!/usr/bin/env python3
"""Writes the character and weapon models built from primitive shapes.

- assets/prefabs/skins/<Skin>.json: one model per shipped skin suit. Every model has the
  same skeleton: bones with a rigid body and a collider (hips, spine, head, upper arms,
  forearms, thighs, shins) so the ragdoll can be rebuilt from it, hands named RightHand
  and LeftHand (the weapon mounts), a SkinSuite on the root and an Animator playing the
  character controller. Looks differ by colours and by the hats, visors and packs added
  to the head and spine.
- assets/prefabs/weapons/Pistol N.json: the six pistols, each with a grip point for the
  other hand and a muzzle burst raised by its onHit.
- assets/Resources/Animators/Character.json: the character controller.

Run it again after changing a look; the JSON files are committed.
Usage: tools/gen_character_models.py [assets dir]   (default: assets next to tools/)
"""
import json
import math
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
HEADER = "// written by tools/gen_character_models.py; edit the script, not this file\n"


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER)
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def transform(pos=None, rot=None, scale=None):
    t = {}
    if pos is not None:
        t["position"] = list(pos)
    if rot is not None:
        t["rotation"] = list(rot)
    if scale is not None:
        t["scale"] = list(scale)
    return t


def shape(name, primitive, color, pos=(0, 0, 0), rot=None, scale=(1, 1, 1), emission=None, transparent=False,
          unlit=False, shadows=False):
    material = {"color": color}
    if emission:
        material["emission"] = emission
    if transparent:
        material["transparent"] = True
    if unlit:
        material["unlit"] = True
    # Models receive no blob shadows (a hat's would streak the face below it); only the
    # larger parts, flagged by the caller, drop one on the ground.
    renderer = {"type": "MeshRenderer", "primitive": primitive, "material": material, "receiveShadows": False}
    if not shadows:
        renderer["castShadows"] = False
    return {"name": name, "transform": transform(pos, rot, scale), "components": [renderer]}


# Joints of the limp body, to the bone above: cone-twist joints swing within a cone about
# the bone's length and twist a little; hinges bend about the bone's side axis (x). A
# negative hinge angle swings the lower bone forwards (+z), so elbows bend forwards and
# knees backwards.
def cone(axis, swing, twist):
    return {"type": "Joint", "kind": "ConeTwist", "axis": list(axis), "swingLimit": swing, "twistLimit": twist}


def hinge(low, high):
    return {"type": "Joint", "kind": "Hinge", "axis": [1, 0, 0], "lowLimit": low, "highLimit": high}


NECK = cone((0, 1, 0), 40, 30)
WAIST = cone((0, 1, 0), 30, 20)
SHOULDER = cone((0, -1, 0), 70, 30)
HIP = cone((0, -1, 0), 60, 20)
ELBOW = hinge(-130, 5)
KNEE = hinge(-5, 130)


def bone(name, pos, collider, mass, children, rot=None, oid=None, joint=None):
    components = [collider, {"type": "Rigidbody", "mass": mass, "isKinematic": True}]
    if joint:
        components.append(joint)
    obj = {"name": name, "transform": transform(pos, rot), "components": components, "children": children}
    if oid:
        obj["id"] = oid
    return obj


def box(size, center):
    return {"type": "BoxCollider", "size": list(size), "center": list(center)}


def capsule(radius, height, center):
    return {"type": "CapsuleCollider", "radius": radius, "height": height, "center": list(center)}


def sphere(radius, center):
    return {"type": "SphereCollider", "radius": radius, "center": list(center)}


# ---------------------------------------------------------------- accessories
# Each returns the objects added under the head (y = 0 at the neck, head centre at 0.12)
# or under the spine (chest centre at 0.22, back at z = -0.12).

def cap(color, brim=None):
    return [shape("Cap", "Cylinder", color, (0, 0.23, 0), scale=(0.3, 0.04, 0.3)),
            shape("CapBrim", "Box", brim or color, (0, 0.2, 0.14), scale=(0.22, 0.02, 0.12))]


def top_hat(color, band):
    return [shape("HatBrim", "Cylinder", color, (0, 0.23, 0), scale=(0.4, 0.012, 0.4)),
            shape("HatCrown", "Cylinder", color, (0, 0.33, 0), scale=(0.24, 0.1, 0.24)),
            shape("HatBand", "Cylinder", band, (0, 0.26, 0), scale=(0.25, 0.02, 0.25))]


def helmet(color, scale=1.0):
    return [shape("Helmet", "Sphere", color, (0, 0.17, -0.01), scale=(0.32 * scale, 0.24 * scale, 0.33 * scale))]


def visor(color, emission=None, transparent=False):
    return [shape("Visor", "Box", color, (0, 0.13, 0.12), scale=(0.24, 0.06, 0.06), emission=emission,
                  transparent=transparent)]


def backpack(color, size=(0.28, 0.32, 0.12)):
    return [shape("Backpack", "Box", color, (0, 0.25, -0.17), scale=size)]


def tank(color):
    return [shape("TankLeft", "Cylinder", color, (0.07, 0.24, -0.17), scale=(0.12, 0.17, 0.12)),
            shape("TankRight", "Cylinder", color, (-0.07, 0.24, -0.17), scale=(0.12, 0.17, 0.12))]


def horns(color):
    return [shape("HornLeft", "Cone", color, (0.15, 0.24, 0), rot=(0, 0, -40), scale=(0.05, 0.14, 0.05)),
            shape("HornRight", "Cone", color, (-0.15, 0.24, 0), rot=(0, 0, 40), scale=(0.05, 0.14, 0.05))]


def cone_hat(color, tip, height=0.28, tilt=0, base=0.24):
    # The cone primitive is centred on its pivot (from -0.5 to 0.5 along its axis), so the
    # pivot goes halfway up the tilted axis to stand the cone's base on the head, and the
    # tip ball sits on the apex, sunk a little into it. A negative tilt leans it back.
    up = (math.cos(math.radians(tilt)), math.sin(math.radians(tilt)))
    ball = 0.07
    along = height - ball * 0.3
    mid = (0, round(base + up[0] * height / 2, 4), round(up[1] * height / 2, 4))
    apex = (0, round(base + up[0] * along, 4), round(up[1] * along, 4))
    return [shape("ConeHat", "Cone", color, mid, rot=(tilt, 0, 0), scale=(0.3, height, 0.3)),
            shape("ConeTip", "Sphere", tip, apex, scale=(ball, ball, ball))]


def stripes(color, count, y0, step, width, depth, under="Stripe"):
    return [shape(f"{under}{i + 1}", "Box", color, (0, y0 + i * step, 0), rot=(0, 0, 8 if i % 2 else -8),
                  scale=(width, 0.025, depth)) for i in range(count)]


# ---------------------------------------------------------------- looks
# suit: torso and arms; legs: thighs and shins; skin: head and hands; plus accessories.
SKIN = "#F1C27D"
LOOKS = {
    "Agent": dict(suit="#2B2F3A", legs="#1E2129", skin=SKIN,
                  head=visor("#101010"), chest=[shape("Tie", "Box", "#B0202A", (0, 0.3, 0.115), scale=(0.05, 0.2, 0.01))]),
    "Astronaut": dict(suit="#F0F0F0", legs="#E0E0E0", skin=SKIN,
                      head=[shape("Bubble", "Sphere", [0.7, 0.85, 1.0, 0.35], (0, 0.12, 0), scale=(0.36, 0.36, 0.36),
                                  transparent=True)],
                      chest=backpack("#C8C8C8", (0.3, 0.36, 0.16)) + [
                          shape("Badge", "Box", "#1F3A93", (0.08, 0.34, 0.115), scale=(0.07, 0.05, 0.01))]),
    "Chef": dict(suit="#FFFFFF", legs="#333333", skin=SKIN,
                 head=[shape("ChefHat", "Cylinder", "#FFFFFF", (0, 0.3, 0), scale=(0.26, 0.1, 0.26)),
                       shape("ChefPuff", "Sphere", "#FFFFFF", (0, 0.42, 0), scale=(0.34, 0.16, 0.34))],
                 chest=[shape("Apron", "Box", "#EDEDED", (0, 0.12, 0.115), scale=(0.3, 0.36, 0.01))]),
    "Clown": dict(suit="#FF69B4", legs="#3A7BD5", skin="#FFF3F0",
                  head=[shape("Nose", "Sphere", "#E00000", (0, 0.11, 0.14), scale=(0.06, 0.06, 0.06)),
                        shape("WigLeft", "Sphere", "#FF8C00", (0.14, 0.16, -0.02), scale=(0.14, 0.14, 0.14)),
                        shape("WigRight", "Sphere", "#FF8C00", (-0.14, 0.16, -0.02), scale=(0.14, 0.14, 0.14))],
                  chest=[shape(f"Button{i}", "Sphere", "#FFD700", (0, 0.14 + i * 0.1, 0.12), scale=(0.05, 0.05, 0.03))
                         for i in range(3)]),
    "Cowboy": dict(suit="#A0522D", legs="#2C4A7A", skin=SKIN,
                   head=[shape("HatBrim", "Cylinder", "#6B3E1F", (0, 0.23, 0), scale=(0.46, 0.012, 0.46)),
                         shape("HatCrown", "Cylinder", "#6B3E1F", (0, 0.29, 0), scale=(0.22, 0.06, 0.22))],
                   chest=[shape("Scarf", "Cone", "#C0392B", (0, 0.4, 0.1), rot=(180, 0, 0), scale=(0.16, 0.1, 0.04))]),
    "Diver": dict(suit="#FFD700", legs="#1A1A1A", skin=SKIN,
                  head=helmet("#B87333", 1.25) + [shape("Window", "Sphere", [0.4, 0.7, 0.9, 0.6], (0, 0.13, 0.14),
                                                         scale=(0.16, 0.16, 0.08), transparent=True)],
                  chest=tank("#8A9597")),
    "Doctor": dict(suit="#FFFFFF", legs="#9FD8E8", skin=SKIN,
                   head=[shape("Mirror", "Cylinder", "#D0D0D0", (0, 0.2, 0.13), rot=(90, 0, 0), scale=(0.07, 0.005, 0.07)),
                         shape("Band", "Cylinder", "#9FD8E8", (0, 0.2, 0), scale=(0.29, 0.02, 0.29))],
                   chest=[shape("Cross", "Box", "#D42426", (0.08, 0.35, 0.115), scale=(0.06, 0.02, 0.01)),
                          shape("CrossUp", "Box", "#D42426", (0.08, 0.35, 0.115), scale=(0.02, 0.06, 0.01))]),
    "Firefighter": dict(suit="#E25822", legs="#2F2F2F", skin=SKIN,
                        head=helmet("#FFD000") + [shape("HelmetBrim", "Cylinder", "#FFD000", (0, 0.15, -0.03),
                                                        scale=(0.38, 0.01, 0.4))],
                        chest=tank("#C0C0C0") + stripes("#E8F542", 2, 0.1, 0.18, 0.4, 0.25)),
    "Knight": dict(suit="#C0C0C0", legs="#8E8E8E", skin=SKIN,
                   head=[shape("GreatHelm", "Box", "#C0C0C0", (0, 0.13, 0), scale=(0.3, 0.32, 0.3)),
                         shape("Slit", "Box", "#111111", (0, 0.15, 0.151), scale=(0.2, 0.03, 0.01)),
                         shape("Plume", "Sphere", "#B22222", (0, 0.33, -0.05), scale=(0.08, 0.14, 0.2))],
                   chest=[shape("Shield", "Box", "#1F3A93", (0, 0.25, -0.15), scale=(0.3, 0.38, 0.04))]),
    "Mummy": dict(suit="#E8DCC0", legs="#E8DCC0", skin="#E8DCC0",
                  head=stripes("#CDBF9F", 4, 0.03, 0.06, 0.3, 0.3, "Wrap") + [
                      shape("EyeGlow", "Box", "#FFE28A", (0, 0.14, 0.14), scale=(0.16, 0.02, 0.01), emission="#806020")],
                  chest=stripes("#CDBF9F", 5, 0.02, 0.1, 0.42, 0.26, "Bandage")),
    "Ninja": dict(suit="#1A1A1A", legs="#1A1A1A", skin="#1A1A1A",
                  head=[shape("EyeBand", "Box", SKIN, (0, 0.14, 0.12), scale=(0.22, 0.05, 0.05)),
                        shape("Headband", "Cylinder", "#B22222", (0, 0.2, 0), scale=(0.3, 0.03, 0.3))],
                  chest=[shape("Katana", "Box", "#5A5A5A", (0.05, 0.28, -0.14), rot=(0, 0, 35), scale=(0.03, 0.6, 0.02))]),
    "Pilot": dict(suit="#556B2F", legs="#4A5D27", skin=SKIN,
                  head=[shape("Leather", "Sphere", "#6B4226", (0, 0.16, -0.01), scale=(0.3, 0.22, 0.31)),
                        shape("GoggleLeft", "Cylinder", "#A0D8EF", (0.05, 0.2, 0.12), rot=(90, 0, 0), scale=(0.07, 0.02, 0.07)),
                        shape("GoggleRight", "Cylinder", "#A0D8EF", (-0.05, 0.2, 0.12), rot=(90, 0, 0),
                              scale=(0.07, 0.02, 0.07))],
                  chest=[shape("Scarf", "Box", "#FFFFFF", (0, 0.42, 0), scale=(0.3, 0.05, 0.25))]),
    "Pirate": dict(suit="#8B0000", legs="#2B2B2B", skin=SKIN,
                   head=[shape("Tricorn", "Cone", "#1A1A1A", (0, 0.24, 0), scale=(0.4, 0.14, 0.34)),
                         shape("EyePatch", "Box", "#000000", (0.05, 0.14, 0.135), scale=(0.06, 0.05, 0.01))],
                   chest=[shape("Sash", "Box", "#FFD700", (0, 0.05, 0), scale=(0.4, 0.06, 0.25))]),
    "Police": dict(suit="#1F3A93", legs="#15295F", skin=SKIN,
                   head=cap("#15295F", "#111111") + [shape("CapBadge", "Box", "#FFD700", (0, 0.24, 0.15),
                                                           scale=(0.05, 0.04, 0.01))],
                   chest=[shape("Star", "Box", "#FFD700", (0.09, 0.34, 0.115), rot=(0, 0, 45), scale=(0.05, 0.05, 0.01))]),
    "Robot": dict(suit="#A8A9AD", legs="#7D7E82", skin="#A8A9AD",
                  head=[shape("BoxHead", "Box", "#A8A9AD", (0, 0.13, 0), scale=(0.3, 0.26, 0.26)),
                        shape("Eyes", "Box", "#00E5FF", (0, 0.15, 0.131), scale=(0.2, 0.04, 0.01), emission="#0090A0"),
                        shape("Antenna", "Cylinder", "#555555", (0, 0.33, 0), scale=(0.015, 0.07, 0.015)),
                        shape("AntennaTip", "Sphere", "#FF3030", (0, 0.41, 0), scale=(0.05, 0.05, 0.05), emission="#801010")],
                  chest=[shape("Panel", "Box", "#3A3A3A", (0, 0.25, 0.115), scale=(0.18, 0.14, 0.01)),
                         shape("Light", "Sphere", "#30FF60", (0.05, 0.25, 0.12), scale=(0.03, 0.03, 0.02), emission="#108030")]),
    "Samurai": dict(suit="#B22222", legs="#1A1A1A", skin=SKIN,
                    head=helmet("#2B2B2B") + [shape("Crest", "Cone", "#FFD700", (0, 0.32, 0.06), scale=(0.14, 0.12, 0.02))],
                    chest=[shape("ShoulderLeft", "Box", "#2B2B2B", (0.24, 0.42, 0), rot=(0, 0, -20), scale=(0.14, 0.03, 0.2)),
                           shape("ShoulderRight", "Box", "#2B2B2B", (-0.24, 0.42, 0), rot=(0, 0, 20), scale=(0.14, 0.03, 0.2))]),
    "Santa": dict(suit="#D42426", legs="#D42426", skin=SKIN,
                  head=cone_hat("#D42426", "#FFFFFF", 0.26, -25) + [
                      shape("Beard", "Sphere", "#FFFFFF", (0, 0.05, 0.08), scale=(0.24, 0.2, 0.14)),
                      shape("HatTrim", "Cylinder", "#FFFFFF", (0, 0.23, 0), scale=(0.31, 0.04, 0.31))],
                  chest=[shape("Belt", "Box", "#1A1A1A", (0, 0.05, 0), scale=(0.41, 0.06, 0.26)),
                         shape("Buckle", "Box", "#FFD700", (0, 0.05, 0.13), scale=(0.08, 0.06, 0.01))]),
    "Soldier": dict(suit="#4B5320", legs="#3B4218", skin=SKIN,
                    head=helmet("#4B5320", 1.05),
                    chest=backpack("#5C4A2E")),
    "Viking": dict(suit="#8C6A3F", legs="#5B4226", skin=SKIN,
                   head=helmet("#9A9A9A") + horns("#F5F0E1") + [
                       shape("Beard", "Sphere", "#C8741E", (0, 0.04, 0.08), scale=(0.22, 0.2, 0.14))],
                   chest=[shape("Fur", "Box", "#D9C7A3", (0, 0.44, 0), scale=(0.46, 0.06, 0.28))]),
    "Zombie": dict(suit="#6B8E23", legs="#4A3B2A", skin="#8FBC8F",
                   head=[shape("EyeLeft", "Sphere", "#FF2020", (0.05, 0.14, 0.13), scale=(0.04, 0.04, 0.02), emission="#801010"),
                         shape("EyeRight", "Sphere", "#FF2020", (-0.05, 0.14, 0.13), scale=(0.04, 0.04, 0.02),
                               emission="#801010")],
                   chest=[shape("Tear", "Box", "#3E5214", (0.06, 0.18, 0.115), rot=(0, 0, 30), scale=(0.12, 0.04, 0.01))],
                   arms_forward=True),
}


def quat_inverse_of_euler(x, y):
    # Euler applies X then Y (no Z here): q = qy * qx; its inverse undoes the arm's turn so
    # the hand, and the weapon in it, face the body's forward again.
    hx, hy = math.radians(x) / 2, math.radians(y) / 2
    qx = (math.sin(hx), 0.0, 0.0, math.cos(hx))
    qy = (0.0, math.sin(hy), 0.0, math.cos(hy))
    w = qy[3] * qx[3] - qy[1] * qx[1]
    vx = qy[3] * qx[0]
    vy = qy[1] * qx[3]
    vz = -qy[1] * qx[0]
    return [round(-vx, 6), round(-vy, 6), round(-vz, 6), round(w, 6)]


# The shooting arm reaches forward and across the chest, so the other hand can reach the
# weapon's grip; the other arm hangs until the grip bends it.
AIM_ARM = (-78, -30)


def arm(side, suit, skin, forward):
    s = 1 if side == "Right" else -1
    if side == "Right" or forward:
        arm_rot = [AIM_ARM[0], AIM_ARM[1] * s, 0]
    else:
        arm_rot = [-10, 0, 0]
    hand_rot = quat_inverse_of_euler(arm_rot[0], arm_rot[1])
    hand = {"id": side.lower(), "name": f"{side}Hand", "transform": transform((0, -0.28, 0), hand_rot),
            "children": [shape(f"{side}Fist", "Sphere", skin, (0, 0, 0), scale=(0.09, 0.09, 0.09))]}
    fore = bone(f"{side}Forearm", (0, -0.3, 0), capsule(0.05, 0.3, (0, -0.14, 0)), 1.5,
                [shape("Sleeve", "Capsule", suit, (0, -0.14, 0), scale=(0.09, 0.15, 0.09)), hand], joint=ELBOW)
    return bone(f"{side}UpperArm", (0.24 * s, 0.4, 0), capsule(0.06, 0.3, (0, -0.14, 0)), 2,
                [shape("Sleeve", "Capsule", suit, (0, -0.14, 0), scale=(0.11, 0.16, 0.11)), fore], rot=arm_rot,
                joint=SHOULDER)


def leg(side, legs):
    s = 1 if side == "Right" else -1
    shin = bone(f"{side}Shin", (0, -0.45, 0), capsule(0.06, 0.45, (0, -0.21, 0)), 3.5,
                [shape("Leg", "Capsule", legs, (0, -0.21, 0), scale=(0.12, 0.22, 0.12), shadows=True),
                 shape("Shoe", "Box", "#222222", (0, -0.43, 0.04), scale=(0.12, 0.06, 0.22))], joint=KNEE)
    return bone(f"{side}Thigh", (0.1 * s, -0.05, 0), capsule(0.075, 0.45, (0, -0.22, 0)), 5,
                [shape("Leg", "Capsule", legs, (0, -0.22, 0), scale=(0.15, 0.23, 0.15)), shin], joint=HIP)


def skin_model(name, look):
    suit, legs, skin = look["suit"], look["legs"], look["skin"]
    forward = look.get("arms_forward", False)
    head = bone("Head", (0, 0.48, 0), sphere(0.14, (0, 0.12, 0)), 4,
                [shape("Face", "Sphere", skin, (0, 0.12, 0), scale=(0.27, 0.28, 0.27))] + look.get("head", []),
                joint=NECK)
    spine = bone("Spine", (0, 0.12, 0), box((0.38, 0.46, 0.22), (0, 0.22, 0)), 12,
                 [shape("Torso", "Capsule", suit, (0, 0.22, 0), scale=(0.4, 0.27, 0.24), shadows=True),
                  shape("Neck", "Cylinder", skin, (0, 0.46, 0), scale=(0.1, 0.04, 0.1)),
                  head, arm("Right", suit, skin, forward), arm("Left", suit, skin, forward)] + look.get("chest", []),
                 joint=WAIST)
    hips = bone("Hips", (0, 0.95, 0), box((0.34, 0.2, 0.2), (0, 0, 0)), 10,
                [shape("Pelvis", "Box", legs, (0, 0, 0), scale=(0.34, 0.18, 0.2)), spine,
                 leg("Right", legs), leg("Left", legs)])
    root = {"name": name,
            "components": [{"type": "VantorGame.Inventories.SkinSuite",
                            "rightHandTransform": {"ref": "right"}, "leftHandTransform": {"ref": "left"}},
                           {"type": "Animator", "controller": {"asset": "Animators/Character"}}],
            "children": [hips]}
    return {"type": "Prefab", "root": root}


# ---------------------------------------------------------------- pistols
# (body colour, trim colour, barrel length, body length, glow) from plain to flashy.
PISTOLS = [
    ("#2A2A2A", "#555555", 0.10, 0.16, None),
    ("#9EA3A8", "#3A3A3A", 0.12, 0.18, None),
    ("#3B4A5C", "#A0B4C8", 0.14, 0.19, None),
    ("#7A1E1E", "#D0A040", 0.15, 0.20, None),
    ("#D4AF37", "#6B4E16", 0.17, 0.21, "#403010"),
    ("#1A1A2E", "#00E5FF", 0.20, 0.23, "#007080"),
]


def pistol(n, body, trim, barrel, length, glow):
    # Forward is +z; the hand holds the handle at the origin.
    children = [
        shape("Slide", "Box", body, (0, 0.05, length / 2 - 0.03), scale=(0.045, 0.05, length), emission=glow),
        shape("Barrel", "Cylinder", trim, (0, 0.055, length - 0.03 + barrel / 2), rot=(90, 0, 0),
              scale=(0.025, barrel / 2, 0.025)),
        shape("Handle", "Box", body, (0, -0.02, 0), rot=(-15, 0, 0), scale=(0.04, 0.11, 0.05)),
        shape("Trigger", "Box", trim, (0, 0.0, 0.035), scale=(0.01, 0.03, 0.01)),
        {"id": "grip", "name": "Grip", "transform": transform((-0.035, -0.03, 0.01))},
        {"id": "muzzle", "name": "Muzzle", "transform": transform((0, 0.055, length - 0.03 + barrel)),
         "components": [{"type": "ParticleSystem", "burstCount": 6, "maxParticles": 24, "startLifetime": 0.08,
                         "startSpeed": 1.5, "startSize": 0.08, "endSize": 0.02, "coneAngle": 25,
                         "startColor": "#FFE08A", "endColor": [1, 0.4, 0.1, 0], "seed": 100 + n},
                        {"type": "VantorGame.Audios.SimpleAudio"}]},
    ]
    if n >= 5:
        children.append(shape("Sight", "Box", trim, (0, 0.085, length - 0.06), scale=(0.015, 0.015, 0.03),
                              emission=glow))
    return {"type": "Prefab", "root": {
        "name": f"Pistol {n}",
        "components": [{"type": "VantorGame.Combat.Weapon", "handObj": {"ref": "grip"},
                        # Each shot flashes at the muzzle and is heard from there.
                        "onHit": [{"target": "muzzle", "component": "ParticleSystem", "method": "Emit", "arg": 6},
                                  {"target": "muzzle", "component": "VantorGame.Audios.SimpleAudio",
                                   "method": "Play3dSound", "arg": "枪声"}]}],
        "children": children}}


# ---------------------------------------------------------------- shots and marks
def bullet():
    return {"type": "Prefab", "root": {
        "name": "Bullet",
        "components": [{"type": "VantorGame.Combat.Projectile", "speed": 30, "isHoming": True,
                        "hitEffect": {"prefab": "prefabs/combat/HitEffect"},
                        "holePrefab": {"prefab": "prefabs/combat/BulletHole"},
                        # Default, Cover and Ground take marks; characters do not.
                        "holeLayer": 1 | (1 << 11) | (1 << 12),
                        "maxLifeTime": 3, "lifeAfterImpact": 0.3,
                        "destroyOnHit": [{"ref": "slug"}, {"ref": "trail"}]}],
        "children": [
            dict(shape("Slug", "Capsule", "#FFD34D", (0, 0, 0), rot=(90, 0, 0), scale=(0.03, 0.06, 0.03),
                       emission="#806010", unlit=True, shadows=False), id="slug"),
            {"id": "trail", "name": "Trail", "transform": transform((0, 0, -0.05)),
             "components": [{"type": "ParticleSystem", "looping": True, "playOnAwake": True, "burstCount": 0,
                             "emissionRate": 60, "maxParticles": 40, "startLifetime": 0.15, "startSpeed": 0.2,
                             "startSize": 0.05, "endSize": 0.0, "coneAngle": 10, "startColor": [1, 0.9, 0.6, 0.8],
                             "endColor": [1, 0.6, 0.2, 0], "seed": 7}]}]}}


def hit_effect():
    return {"type": "Prefab", "root": {
        "name": "HitEffect",
        "components": [{"type": "ParticleSystem", "playOnAwake": True, "burstCount": 18, "maxParticles": 40,
                        "startLifetime": 0.35, "startSpeed": 3, "startSize": 0.12, "endSize": 0.02,
                        "gravityModifier": 0.6, "coneAngle": 70, "startColor": "#FFC04D",
                        "endColor": [0.9, 0.2, 0.05, 0], "seed": 3}],
        "children": [{"name": "Dust", "components": [{
            "type": "ParticleSystem", "playOnAwake": True, "burstCount": 8, "maxParticles": 16,
            "startLifetime": 0.6, "startSpeed": 0.8, "startSize": 0.15, "endSize": 0.35, "coneAngle": 180,
            "additive": False, "startColor": [0.6, 0.55, 0.5, 0.6], "endColor": [0.6, 0.55, 0.5, 0], "seed": 4}]}]}}


def bullet_hole():
    # The quad faces -z, i.e. back out of the surface the mark looks into.
    return {"type": "Prefab", "root": {
        "name": "BulletHole",
        "children": [shape("Mark", "Quad", "#141414", (0, 0, 0), scale=(0.12, 0.12, 1), unlit=True),
                     shape("Ring", "Quad", [0.25, 0.22, 0.2, 0.6], (0, 0, 0.001), scale=(0.2, 0.2, 1), unlit=True,
                           transparent=True)]}}


# ---------------------------------------------------------------- the controller
def event(time, name):
    return {"time": time, "functionName": name}


def curve(channel, keys):
    return {"channel": channel, "keys": [{"time": t, "value": v} for t, v in keys]}


def controller():
    return {
        "type": "AnimatorController",
        "parameters": [
            {"name": "forwardSpeed", "type": "Float"}, {"name": "Cover", "type": "Bool"},
            {"name": "H", "type": "Float"}, {"name": "attack", "type": "Trigger"},
            {"name": "stopAttack", "type": "Trigger"}, {"name": "die", "type": "Trigger"},
            {"name": "Dance", "type": "Trigger"}],
        "clips": [
            {"name": "Idle", "length": 1.6, "loop": True, "curves": [curve("breath", [(0, 0), (0.8, 1), (1.6, 0)])]},
            {"name": "Walk", "length": 0.8, "loop": True, "curves": [curve("stride", [(0, -1), (0.4, 1), (0.8, -1)])]},
            {"name": "Cover", "length": 1.0, "loop": True, "curves": [curve("crouch", [(0, 1), (1, 1)])]},
            # The shot: aim (time runs slow from StartShoot), release at Shoot, recoil.
            {"name": "Attack", "length": 0.6, "curves": [curve("aim", [(0, 0), (0.12, 1), (0.5, 1), (0.6, 0)]),
                                                         curve("recoil", [(0.3, 0), (0.34, 1), (0.5, 0)])],
             "events": [event(0.12, "StartShoot"), event(0.3, "Shoot")]},
            {"name": "Death", "length": 1.2, "curves": [curve("fall", [(0, 0), (1.2, 1)])]},
            {"name": "Dance", "length": 2.0, "loop": True, "curves": [curve("sway", [(0, -1), (1, 1), (2, -1)])]}],
        "states": [{"name": n, "clip": n} for n in ("Idle", "Walk", "Cover", "Attack", "Death", "Dance")],
        "defaultState": "Idle",
        "transitions": [
            {"from": "*", "to": "Death", "conditions": [{"mode": "If", "parameter": "die"}], "duration": 0.1},
            {"from": "*", "to": "Attack", "conditions": [{"mode": "If", "parameter": "attack"}], "duration": 0.05},
            {"from": "*", "to": "Dance", "conditions": [{"mode": "If", "parameter": "Dance"}], "duration": 0.2},
            {"from": "Attack", "to": "Idle", "conditions": [{"mode": "If", "parameter": "stopAttack"}], "duration": 0.1},
            {"from": "Attack", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.1},
            {"from": "Idle", "to": "Cover", "conditions": [{"mode": "If", "parameter": "Cover"}], "duration": 0.2},
            {"from": "Walk", "to": "Cover", "conditions": [{"mode": "If", "parameter": "Cover"}], "duration": 0.2},
            {"from": "Cover", "to": "Idle", "conditions": [{"mode": "IfNot", "parameter": "Cover"}], "duration": 0.2},
            {"from": "Idle", "to": "Walk", "conditions": [{"mode": "Greater", "parameter": "forwardSpeed", "threshold": 0.1}],
             "duration": 0.15},
            {"from": "Walk", "to": "Idle", "conditions": [{"mode": "Less", "parameter": "forwardSpeed", "threshold": 0.1}],
             "duration": 0.15}]}


def main():
    for name, look in LOOKS.items():
        write(f"prefabs/skins/{name}.json", skin_model(name, look))
    for i, p in enumerate(PISTOLS, start=1):
        write(f"prefabs/weapons/Pistol {i}.json", pistol(i, *p))
    write("prefabs/combat/Bullet.json", bullet())
    write("prefabs/combat/HitEffect.json", hit_effect())
    write("prefabs/combat/BulletHole.json", bullet_hole())
    write("Resources/Animators/Character.json", controller())


if __name__ == "__main__":
    main()
