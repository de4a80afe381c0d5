#!/usr/bin/env python3
"""Checks of the level tool: a broken description names its file, line and fault and
writes nothing; a good one gives the pieces the game needs to wire a level."""
import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_tool  # noqa: E402

GOOD = """title  test level
arena  -14 30
path   0,-12 0,0
way    safe 0,0 -3,4 -3,20 0,24
way    rich 0,0 3,4 3,20 0,24
path   0,24 0,28
doorway 26 locked id=gate
key    -3,6 opens=gate
laser  3,12 blink=1/2@0.5
soldier 2,8 face=west route=2,8;4,8 loop
finish 0,27
"""


def describe(text, n=4):
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "level%02d.txt" % n)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    try:
        return level_tool.parse(n, path)
    finally:
        shutil.rmtree(folder)


class BrokenDescriptions(unittest.TestCase):
    CASES = [
        # (what, description, line, words the message must hold)
        ("unknown piece", "title t\narena -14 30\npath 0,-12 0,0\ntower 1,2\nfinish 0,0", 4, "unknown piece \"tower\""),
        ("bad number", "title t\narena -14 x\n", 2, "front z must be a number, not \"x\""),
        ("point outside", "title t\narena -14 30\npath 0,-12 7,0\n", 3, "x 7 lies outside the corridor"),
        ("one-point path", "title t\narena -14 30\npath 0,-12\n", 3, "at least two points"),
        ("gap between paths", "title t\narena -14 30\npath 0,-12 0,0\npath 1,0 1,5\nfinish 0,0", 4,
         "away from the end of the one before"),
        ("way off the cross point", "title t\narena -14 30\npath 0,-12 0,0\nway a 1,0 1,5\n", 4,
         "must start on the cross point"),
        ("ways lead nowhere", "title t\narena -14 30\npath 0,-12 0,0\nway a 0,0 1,5\nfinish 0,0", 4,
         "the ways lead nowhere"),
        ("route not from the guard", "title t\narena -14 30\npath 0,-12 0,0\nsoldier 1,1 route=2,2;3,3\n", 4,
         "a route starts where the soldier stands"),
        ("unknown option", "title t\narena -14 30\npath 0,-12 0,0\nlaser 0,3 speed=2\n", 4,
         "unknown option \"speed\""),
        ("blink without off time", "title t\narena -14 30\npath 0,-12 0,0\nlaser 0,3 blink=2/0\n", 4,
         "needs time both on and off"),
        ("key for no door", "title t\narena -14 30\npath 0,-12 0,0\nkey 0,2 opens=gate\nfinish 0,0", 4,
         "no door id of this level"),
        ("key inside its door's volume", "title t\narena -14 30\npath 0,-12 0,20\ndoorway 10 locked\nkey 0,8 opens=door1\nfinish 0,18", 5,
         "the key lies inside the volume of door \"door1\""),
        ("path past the door's opening", "title t\narena -14 30\npath 0,-12 0,0 3,20\ndoorway 10\nfinish 3,18", 3,
         "the path crosses door \"door1\" (z 10) at x 1.5, not through its opening"),
        ("two finishes", "title t\narena -14 30\npath 0,-12 0,0\nfinish 0,0\ntarget 0,2\n", 5,
         "one finish or one target"),
        ("loop closed by hand", "title t\narena -14 30\npath 0,-12 0,0\npath 0,0 0,5 3,5 0,0 loop\n", 4,
         "two points in a row at 0,0"),
        ("piece after a loop", "title t\narena -14 30\npath 0,-12 0,0\npath 0,0 0,5 3,5 loop\npath 3,5 3,9\n", 5,
         "nothing follows a loop path"),
        ("sight bands out of order", "title t\narena -14 30\npath 0,-12 0,0\nsoldier 1,1 sight=4/8\n", 4,
         "sight needs 0 < near < far"),
        ("post doorway outside", "title t\narena -14 30\npath 0,-12 0,0\npost east 4 13 door=2-5\n", 4,
         "must lie inside the post"),
    ]

    def test_each_fault_names_its_line_and_what(self):
        for what, text, line, words in self.CASES:
            with self.subTest(what):
                with self.assertRaises(level_tool.DescriptionError) as caught:
                    describe(text)
                message = str(caught.exception)
                self.assertIn("level04.txt:%d:" % line, message)
                self.assertIn(words, message)

    def test_a_level_without_a_way_to_win_is_refused(self):
        for n, words in ((4, "no finish or target"), (5, "a boss level needs soldiers")):
            with self.subTest(n):
                with self.assertRaises(level_tool.DescriptionError) as caught:
                    describe("title t\narena -14 30\npath 0,-12 0,0\n", n)
                self.assertIn(words, str(caught.exception))

    def test_a_broken_description_writes_nothing(self):
        folder = tempfile.mkdtemp()
        try:
            levels = os.path.join(folder, "levels")
            os.makedirs(os.path.join(folder, "assets", "scenes"))
            os.makedirs(os.path.join(folder, "assets", "Resources", "Timelines"))
            os.makedirs(levels)
            with open(os.path.join(levels, "level04.txt"), "w") as f:
                f.write(GOOD)
            with open(os.path.join(levels, "level06.txt"), "w") as f:
                f.write("title t\narena -14 30\npath 0,-12 0,0\ntower 1,2\n")
            saved = (level_tool.LEVELS_DIR, level_tool.ASSETS)
            level_tool.LEVELS_DIR, level_tool.ASSETS = levels, os.path.join(folder, "assets")
            try:
                with contextlib.redirect_stderr(io.StringIO()) as err, contextlib.redirect_stdout(io.StringIO()):
                    self.assertEqual(level_tool.main([]), 1)
            finally:
                level_tool.LEVELS_DIR, level_tool.ASSETS = saved
            self.assertIn("level06.txt:4:", err.getvalue())
            self.assertEqual(os.listdir(os.path.join(folder, "assets", "scenes")), [],
                             "level 4 is fine but nothing is written while level 6 is broken")
        finally:
            shutil.rmtree(folder)


class GoodDescription(unittest.TestCase):
    def test_branches_doors_keys_and_lasers_are_wired(self):
        level = describe(GOOD)
        scene = level_tool.scene_text(level)
        objects = {}
        import json
        body = json.loads("\n".join(l for l in scene.splitlines() if not l.startswith("//")))
        for obj in body["objects"]:
            objects[obj.get("id") or obj.get("name") or obj.get("prefab")] = obj
        main = objects["path"]["components"][0]
        self.assertEqual(main["crossPoint"], {"ref": "path_1"}, "the cross point is the main path's last point")
        self.assertEqual(main["branchPaths"], [{"ref": "path_safe"}, {"ref": "path_rich"}], "ways in written order")
        self.assertEqual(main["uiBranch"], {"ref": "pathChoices"})
        self.assertEqual(len(objects["pathChoices"]["children"]), 2, "one choice button per way")
        for way in ("path_safe", "path_rich"):
            self.assertEqual(objects[way]["components"][0]["nextPath"], {"ref": "path2"}, way)
        self.assertEqual(objects["gate"]["overrides"][0]["fields"], {"locked": True})
        key = objects["Key for gate"]["overrides"][0]["fields"]["onPickedUp"][0]
        self.assertEqual((key["target"], key["method"]), ("gate", "unlockDoor"))
        laser = objects["laser1"]
        self.assertEqual(laser["prefab"], "prefabs/props/BlinkingLaser")
        director = laser["overrides"][0]["fields"]
        self.assertEqual(director["playableAsset"], {"asset": "Timelines/LaserBlink 1-2"})
        self.assertEqual(director["initialTime"], 0.5)
        timeline = level_tool.TIMELINES["LaserBlink 1-2"]
        self.assertEqual(timeline["duration"], 3)
        self.assertEqual(timeline["tracks"][0]["clips"][0]["duration"], 1, "the beam shows for the 'on' time")
        soldier = objects["soldier1"]
        self.assertEqual(soldier["transform"]["rotation"], [0, -90, 0])
        fields = soldier["overrides"][0]["fields"]
        self.assertTrue(fields["loopPath"])
        self.assertEqual(fields["patrolPath"], {"ref": "soldierRoute1"})


if __name__ == "__main__":
    unittest.main()
