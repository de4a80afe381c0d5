#!/usr/bin/env python3
"""Writes the skin shop's data: the grid entry (prefabs/ui/SkinItem.json), the preview's
stage (prefabs/ui/SkinStage.json), the shop page (prefabs/ui/SkinShop.json) with its
stock list of the 20 skins that ship, the icons' sprites (ui/skins/<Name>.json over the
pictures tools/render_skin_icons draws from the models) and each skin item's price and
icon (Resources/Items/Skins/<Name>.json; the rest of an item is kept as it is).

The stock order is the skin index the sign-in calendar, the roulette and the skin offer
grant by: append new skins, never reorder.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets"

# (asset name, buy mode). Gold skins cost their item price; AD skins take three videos;
# Activity skins come only from rewards.
# Prices in money. A level pays about 25 in coins, and its end about 80 from the free
# card of the card flop and 90 from the free box of the reward box: some 200 a level
# without watching a video. So the first skins cost under two levels of play and the
# dearest about six. AD and Activity skins are never bought; their price only orders them.
PRICES = {
    "Agent": 300, "Ninja": 300, "Cowboy": 300, "Pirate": 300,
    "Chef": 600, "Doctor": 600, "Firefighter": 600,
    "Police": 900, "Robot": 900, "Soldier": 900,
    "Knight": 1200, "Samurai": 1200,
    "Astronaut": 600, "Clown": 600, "Zombie": 900, "Viking": 1200,
    "Diver": 1500, "Mummy": 1500, "Pilot": 1500, "Santa": 1500,
}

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
    # The icon (drawn from the model, transparent around it) over a soft light disc, so
    # dark suits read on the dark entry.
    return {"name": "Avatar", "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -80], sizeDelta=[150, 150]),
        {"type": "Image", "raycastTarget": False}]}


def backdrop():
    return {"name": "Backdrop", "components": [
        rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -82], sizeDelta=[136, 136]),
        {"type": "Image", "sprite": {"asset": "ui/Circle"}, "color": "#52647DFF", "raycastTarget": False}]}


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
                 "activityImg": {"ref": "activity"}, "lockImg": {"ref": "lock"},
                 "ownedMark": {"ref": "owned"}, "equippedMark": {"ref": "equipped"}},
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
                        backdrop(), avatar(),
                        {"id": "owned", "name": "Owned", "components": [
                            rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 30],
                                 sizeDelta=[160, 50])] + text("已拥有", 30, "#C8D2DE")},
                        {"id": "equipped", "name": "Equipped", "active": False, "components": [
                            rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 30],
                                 sizeDelta=[160, 50]),
                            {"type": "Image", "sprite": {"asset": "ui/Panel"}, "imageType": "Sliced",
                             "color": "#F2C14EFF", "raycastTarget": False}],
                         "children": [{"name": "Label", "components": [full()] + text("已装备", 30, "#1B2430")}]}]},
                    {"id": "gold", "name": "Gold", "active": False, "components": [full()], "children": [
                        backdrop(), avatar(), buy_button("Buy", "#3FA34DFF", "OnButtonGoldClick", cost)]},
                    {"id": "ad", "name": "AD", "active": False, "components": [full()], "children": [
                        backdrop(), avatar(), buy_button("Watch", "#2F80EDFF", "OnButtonADClick", count)]},
                    {"id": "activity", "name": "Activity", "active": False, "components": [full()], "children": [
                        backdrop(), avatar(),
                        {"name": "Label", "components": [
                            rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 30],
                                 sizeDelta=[160, 50])] + text("活动获得", 28, "#FFC935")}]},
                ]},
                {"id": "lock", "name": "Lock", "active": False, "components": [
                    rect(anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-30, -30], sizeDelta=[52, 52]),
                    {"type": "Image", "sprite": {"asset": "ui/Circle"}, "color": "#101820E6", "raycastTarget": False}],
                 "children": [{"name": "Padlock", "components": [
                     rect(sizeDelta=[32, 32]),
                     {"type": "Image", "sprite": {"asset": "ui/Lock"}, "color": "#FFC935FF", "raycastTarget": False}]}]},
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
                # The texture has the aspect of the page's preview picture (460 × 560).
                {"id": "camera", "name": "Preview Camera", "transform": {"position": [0, 0.95, 5.2], "rotation": [3, 180, 0]},
                 "components": [{"type": "Camera", "fieldOfView": 27, "targetTexture": "SkinPreview",
                                 "targetWidth": 460, "targetHeight": 560,
                                 "backgroundColor": "#00000000", "nearClipPlane": 0.1, "farClipPlane": 20}]},
                {"name": "Light", "transform": {"position": [1, 3, 3], "rotation": [40, 200, 0]},
                 "components": [{"type": "Light"}]},
                # Its own key, fill and rim, whatever the level's sun: the model reads the
                # same in every level.
                {"name": "Key", "transform": {"position": [1.6, 1.9, 2.2]},
                 "components": [{"type": "Light", "lightType": "Point", "color": "#FFF4E6", "intensity": 1.5,
                                 "range": 8}]},
                {"name": "Fill", "transform": {"position": [-2.0, 1.0, 2.0]},
                 "components": [{"type": "Light", "lightType": "Point", "color": "#D8E4FF", "intensity": 0.8,
                                 "range": 8}]},
                {"name": "Rim", "transform": {"position": [0.8, 2.2, -1.8]},
                 "components": [{"type": "Light", "lightType": "Point", "color": "#B8D4FF", "intensity": 1.2,
                                 "range": 5}]},
                {"id": "turn", "name": "Turntable", "components": [{"type": "VantorGame.UI.RotatePlayerUI"}],
                 "children": [{"id": "model", "name": "Model"}]},
            ],
            "components": [
                # The live preview dims the lamps to the icons' exposure (app/SkinIcons.h):
                # at full strength a white suit washes out to flat white.
                {"type": "VantorGame.UI.AvatarUI", "lookCamera": {"ref": "camera"}, "rt": "SkinPreview",
                 "modelRoot": {"ref": "model"}, "defaultSkinSuite": {"asset": "Items/Skins/Agent"},
                 "defaultWeapon": {"asset": "Items/Pistol 1"}, "lightScale": 0.55},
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
    # Event skins carry the lock badge until an event grants them.
    stock = [dict({"item": {"asset": "Items/Skins/" + name}, "BMode": mode}, **({"Locked": True} if mode == "Activity" else {}))
             for name, mode in STOCK]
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
                # The preview's stage: a lit panel with a floor shadow under the turning model.
                {"name": "PreviewBackdrop", "components": [
                    rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -440], sizeDelta=[500, 580]),
                    {"type": "Image", "sprite": {"asset": "ui/Panel"}, "imageType": "Sliced", "color": "#2C3E56FF",
                     "raycastTarget": False}],
                 "children": [{"name": "Floor", "components": [
                     rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 58], sizeDelta=[300, 64]),
                     {"type": "Image", "sprite": {"asset": "ui/Circle"}, "color": "#0B121C80",
                      "raycastTarget": False}]}]},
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
                # The balance in the top corner, beside the title and clear of the preview.
                {"prefab": "prefabs/ui/Balance", "name": "ShopBalance",
                 "overrides": [{"type": "RectTransform", "fields": {"anchoredPosition": [40, -58]}}]},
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


def write_items():
    for name, _ in STOCK:
        sprite = ROOT / "ui" / "skins" / (name + ".json")
        sprite.parent.mkdir(parents=True, exist_ok=True)
        sprite.write_text(json.dumps({"type": "Sprite", "texture": "ui/skins/" + name.lower() + ".png"}) + "\n",
                          encoding="utf-8")
        path = ROOT / "Resources" / "Items" / "Skins" / (name + ".json")
        item = json.loads(path.read_text(encoding="utf-8"))
        item["price"] = float(PRICES[name])
        item["icon"] = {"asset": "ui/skins/" + name}
        path.write_text(json.dumps(item, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


def main():
    write_items()
    write("prefabs/ui/SkinItem.json", entry(), "One entry of the skin shop's grid.")
    write("prefabs/ui/SkinStage.json", stage(), "The skin shop's preview stage, far below the level.")
    write("prefabs/ui/SkinShop.json", page(), "The skin shop page with its stock list.")


if __name__ == "__main__":
    main()
