#!/usr/bin/env python3
"""Writes the skin shop's data: the grid entry (prefabs/ui/SkinItem.json), the preview's
stage (prefabs/ui/SkinStage.json) and the shop page (prefabs/ui/SkinShop.json) with its
stock list of the 20 skins that ship.

The stock order is the skin index the sign-in calendar, the roulette and the skin offer
grant by: append new skins, never reorder.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets"

# (asset name, buy mode). Gold skins cost their item price; AD skins take three videos;
# Activity skins come only from rewards.
STOCK = [
    ("Agent", "Gold"), ("Ninja", "Gold"), ("Cowboy", "Gold"), ("Pirate", "Gold"),
    ("Astronaut", "AD"), ("Chef", "Gold"), ("Doctor", "Gold"), ("Firefighter", "Gold"),
    ("Clown", "AD"), ("Police", "Gold"), ("Robot", "Gold"), ("Soldier", "Gold"),
    ("Zombie", "AD"), ("Knight", "Gold"), ("Samurai", "Gold"), ("Viking", "AD"),
    ("Diver", "Activity"), ("Mummy", "Activity"), ("Pilot", "Activity"), ("Santa", "Activity"),
]


def rect(**kw):
    r = {"type": "RectTransform"}
    r.update(kw)
    return r


def full():
    return rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def text(key, size, color="#FFFFFF", bold=True, localized=True):
    comps = []
    if localized:
        comps.append({"type": "VantorGame.Localization.LocalizationText", "key": key})
    t = {"type": "Text", "text": key, "fontSize": size, "color": color, "alignment": "MiddleCenter",
         "horizontalOverflow": "Overflow", "raycastTarget": False}
    if bold:
        t["fontStyle"] = "Bold"
    comps.append(t)
    return comps


def avatar():
    return {"name": "Avatar", "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -78], sizeDelta=[130, 130]),
        {"type": "Image", "raycastTarget": False}]}


def buy_button(name, colour, method, label):
    return {"name": name, "components": [
        rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 30], sizeDelta=[160, 50]),
        {"type": "Image", "sprite": {"asset": "ui/Panel"}, "imageType": "Sliced", "color": colour},
        {"type": "Button", "onClick": [{"target": "entry", "component": "VantorGame.UI.SkinItem", "method": method}]}],
        "children": [label]}


def entry():
    cost = {"id": "cost", "name": "Cost", "components": [full()] + text("0", 34, localized=False)}
    count = {"id": "adCount", "name": "Count", "components": [full()] + text("0/3", 34, localized=False)}
    return {
        "type": "Prefab",
        "root": {
            "id": "entry", "name": "SkinItem",
            "components": [
                rect(sizeDelta=[180, 210]),
                {"type": "Image", "sprite": {"asset": "ui/Panel"}, "imageType": "Sliced", "color": "#2A3646FF"},
                {"type": "Toggle", "isOn": False},
                {"type": "VantorGame.UI.SkinItem", "tg": {"ref": "entry"}, "cost": {"ref": "cost"},
                 "adCount": {"ref": "adCount"}, "tgOnTrans": {"ref": "on"}, "tgOffTrans": {"ref": "off"},
                 "unlockImg": {"ref": "unlock"}, "goldImg": {"ref": "gold"}, "adImg": {"ref": "ad"},
                 "activityImg": {"ref": "activity"}, "lockImg": {"ref": "lock"}},
            ],
            "children": [
                {"id": "off", "name": "Off", "components": [
                    full(), {"type": "Image", "sprite": {"asset": "ui/Panel"}, "imageType": "Sliced",
                             "color": "#3A4656FF", "raycastTarget": False}]},
                {"id": "on", "name": "On", "active": False, "components": [
                    full(), {"type": "Image", "sprite": {"asset": "ui/Panel"}, "imageType": "Sliced",
                             "color": "#F2C14EFF", "raycastTarget": False}],
                 "children": [{"name": "Inner", "components": [
                     rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-12, -12]),
                     {"type": "Image", "sprite": {"asset": "ui/Panel"}, "imageType": "Sliced",
                      "color": "#2A3646FF", "raycastTarget": False}]}]},
                {"name": "Holder", "components": [full()], "children": [
                    {"id": "unlock", "name": "Unlock", "active": False, "components": [full()], "children": [
                        avatar(),
                        {"name": "Mark", "components": [
                            rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 30],
                                 sizeDelta=[160, 50])] + text("已装备", 30, "#9CFFB8")}]},
                    {"id": "gold", "name": "Gold", "active": False, "components": [full()], "children": [
                        avatar(), buy_button("Buy", "#3FA34DFF", "OnButtonGoldClick", cost)]},
                    {"id": "ad", "name": "AD", "active": False, "components": [full()], "children": [
                        avatar(), buy_button("Watch", "#2F80EDFF", "OnButtonADClick", count)]},
                    {"id": "activity", "name": "Activity", "active": False, "components": [full()], "children": [
                        avatar(),
                        {"name": "Label", "components": [
                            rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 30],
                                 sizeDelta=[160, 50])] + text("活动获得", 28, "#FFC935")}]},
                ]},
                {"id": "lock", "name": "Lock", "active": False, "components": [
                    rect(anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-28, -28], sizeDelta=[48, 48]),
                    {"type": "Image", "sprite": {"asset": "ui/Circle"}, "color": "#101820E0", "raycastTarget": False}],
                 "children": [{"name": "Label", "components": [full()] + text("锁", 20, "#FFC935")}]},
            ],
        },
    }


def stage():
    return {
        "type": "Prefab",
        "root": {
            "name": "SkinStage",
            "transform": {"position": [0, -3000, 0]},
            "children": [
                {"id": "camera", "name": "Preview Camera", "transform": {"position": [0, 1.0, 5.2], "rotation": [3, 180, 0]},
                 "components": [{"type": "Camera", "fieldOfView": 30, "targetTexture": "SkinPreview",
                                 "backgroundColor": "#00000000", "nearClipPlane": 0.1, "farClipPlane": 20}]},
                {"name": "Light", "transform": {"position": [1, 3, 3], "rotation": [40, 200, 0]},
                 "components": [{"type": "Light"}]},
                {"id": "turn", "name": "Turntable", "components": [{"type": "VantorGame.UI.RotatePlayerUI"}],
                 "children": [{"id": "model", "name": "Model"}]},
            ],
            "components": [
                {"type": "VantorGame.UI.AvatarUI", "lookCamera": {"ref": "camera"}, "rt": "SkinPreview",
                 "modelRoot": {"ref": "model"}, "defaultSkinSuite": {"asset": "Items/Skins/Agent"},
                 "defaultWeapon": {"asset": "Items/Pistol 1"}},
            ],
        },
    }


def turn_button(name, x, label, method):
    return {"name": name, "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[x, -790], sizeDelta=[150, 110]),
        {"type": "Image", "sprite": {"asset": "ui/Panel"}, "imageType": "Sliced", "color": "#3A4656FF"},
        {"type": "EventTrigger",
         "onPointerDown": [{"target": "shop", "component": "VantorGame.UI.SkinPage", "method": method}],
         "onPointerUp": [{"target": "shop", "component": "VantorGame.UI.SkinPage", "method": "StopTurn"}]}],
        "children": [{"name": "Label", "components": [full()] + text(label, 56, localized=False)}]}


def page():
    stock = [{"item": {"asset": "Items/Skins/" + name}, "BMode": mode} for name, mode in STOCK]
    return {
        "type": "Prefab",
        # The page's object stays active (its saved counters are captured and restored
        # with the level); only the view under it is shown and hidden.
        "root": {
            "id": "shop", "name": "SkinShop",
            "components": [
                full(),
                {"type": "VantorGame.UI.SkinPage", "skinView": {"ref": "grid"}, "mainView": {"ref": "view"},
                 "stagePrefab": {"prefab": "prefabs/ui/SkinStage"}, "previewTouch": {"ref": "preview"},
                 "stockConfig": stock},
                # One state for the whole game, not one per level.
                {"type": "VantorGame.Saving.SaveableEntity", "uniqueIdentifier": "skin-shop", "autoGenUID": False},
            ],
            "children": [{"id": "view", "name": "View", "active": False, "components": [
                full(), {"type": "Image", "color": "#141C26F2"}], "children": [
                {"name": "Title", "components": [
                    rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -110], sizeDelta=[900, 100])]
                    + text("皮肤商店", 72)},
                {"id": "preview", "name": "Preview", "components": [
                    rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -440], sizeDelta=[460, 560]),
                    {"type": "RawImage", "renderTexture": "SkinPreview"},
                    {"type": "EventTrigger"}]},
                turn_button("TurnLeft", -100, "<", "TurnLeft"),
                turn_button("TurnRight", 100, ">", "TurnRight"),
                {"id": "grid", "name": "Grid", "components": [
                    rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 180],
                         sizeDelta=[940, 870]),
                    {"type": "ToggleGroup"},
                    {"type": "VantorGame.UI.SkinView", "goodsPrefab": {"prefab": "prefabs/ui/SkinItem"},
                     "containerUI": {"ref": "grid"}, "tgg": {"ref": "grid"}, "columns": 5,
                     "cellSize": [180, 210], "spacing": [10, 10]}]},
                {"prefab": "prefabs/ui/Balance", "name": "ShopBalance"},
                {"id": "back", "name": "Back", "components": [
                    rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 95], sizeDelta=[360, 120]),
                    {"type": "Image", "sprite": {"asset": "ui/Panel"}, "imageType": "Sliced", "color": "#3A4656FF"},
                    {"type": "Button",
                     "onClick": [{"target": "shop", "component": "VantorGame.UI.SkinPage", "method": "Close"}]}],
                 "children": [{"name": "Label", "components": [full()] + text("返回", 56)}]},
            ]}],
        },
    }


def write(relative, data, what):
    header = "// " + what + "\n// Written by tools/gen_skin_shop.py: edit it there and run it.\n"
    (ROOT / relative).write_text(header + json.dumps(data, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


def main():
    write("prefabs/ui/SkinItem.json", entry(), "One entry of the skin shop's grid.")
    write("prefabs/ui/SkinStage.json", stage(), "The skin shop's preview stage, far below the level.")
    write("prefabs/ui/SkinShop.json", page(), "The skin shop page with its stock list.")


if __name__ == "__main__":
    main()
