#!/usr/bin/env python3
"""Writes assets/Resources/LangsData.json: the game's texts in Chinese and English.

Keys are the Chinese texts the pages and the code use; the Chinese table maps each key
to itself so either language is a full table. Add a pair here, run this script, and tag
the page's Text with a LocalizationText of that key (`vantor --validate` lists keys with
no English text). `--check` writes nothing and fails when the file is not what the pairs
give (a hand edit, or pairs added without running the script).
"""
import json
import pathlib
import sys

# (Chinese key, English text). Line breaks are written as the two characters \n.
TEXTS = [
    # main page and the in-level pad
    ("特 工 潜 行", "STEALTH AGENT"),
    ("点击屏幕开始", "Tap to start"),
    ("按住屏幕前进，松开停下", "Hold to move, let go to stop"),
    ("按住屏幕前进", "Hold to move"),
    ("强力手枪开局", "Power pistol"),
    ("第 ", "Level "),
    (" 关", ""),
    # in-level pages
    ("选择一条路线", "Choose a route"),
    ("首领来袭！", "Boss incoming!"),
    ("消灭所有敌人即可过关", "Defeat every enemy to win"),
    ("点击继续", "Tap to continue"),
    ("是否复活？", "Revive?"),
    ("免费复活", "Free revive"),
    ("放弃", "Give up"),
    ("关卡胜利", "Level complete"),
    ("下一关", "Next level"),
    ("新武器", "New weapon"),
    ("武器已全部拥有", "All weapons owned"),
    ("关卡失败", "Level failed"),
    ("领取并重试", "Claim and retry"),
    ("重新开始", "Restart"),
    ("伤害：", "Damage: "),
    ("已拥有", "Owned"),
    # daily pages: the main page's buttons, the sign-in, the share offer and page
    ("签到", "Sign in"),
    ("转盘", "Spin"),
    ("七日签到", "7-Day Sign-in"),
    ("每天登录领取一份奖励", "Come back every day for a reward"),
    ("第1天", "Day 1"),
    ("第2天", "Day 2"),
    ("第3天", "Day 3"),
    ("第4天", "Day 4"),
    ("第5天", "Day 5"),
    ("第6天", "Day 6"),
    ("第7天", "Day 7"),
    ("新皮肤", "New skin"),
    ("新皮肤 + 1000", "New skin + 1000"),
    ("领取", "Claim"),
    ("双倍领取", "Claim x2"),
    ("关闭", "Close"),
    ("喜欢这个游戏吗？", "Enjoying the game?"),
    ("分享这一关，领取 1000 钞票", "Share this level and get 1000 cash"),
    ("分享领奖", "Share"),
    ("以后再说", "Later"),
    ("分享截图", "Share your screenshot"),
    ("分享", "Share"),
    ("图片已保存到：", "Picture saved to: "),
    ("分享失败", "Could not share the picture"),
    ("关于", "About"),
    ("服务版本", "Services version"),
    ("点击关闭", "Tap to close"),
    # offer pop-up
    ("换个新造型出任务", "A new look for this mission"),
    ("不用了", "No thanks"),
    ("▶ 免费领取", "▶ Get it"),
    # reward pop-ups
    ("幸运转盘", "Lucky wheel"),
    ("免费转一次", "Free spin"),
    ("再转一次", "Spin again"),
    ("明天再来", "Come back tomorrow"),
    ("每个奖励每天只能抽中一次", "Each prize can be won once a day"),
    ("幸运宝箱", "Lucky chests"),
    ("剩余次数：", "Chests left: "),
    ("再开 1 个", "+1 chest"),
    ("再开 3 个", "+3 chests"),
    ("次数用完了，看视频再开", "No chests left: watch a video for more"),
    ("翻牌赢金币", "Flip for gold"),
    ("第一张免费，再翻看视频", "First card free, more with a video"),
    ("继续", "Continue"),
    ("在线奖励", "Online reward"),
    ("在线越久金币越多", "Stay online for more gold"),
    # demo scene
    ("潜行特工", "Stealth Agent"),
    ("开始游戏", "START"),
    ("按住空格键前进", "Hold SPACE to move"),
    # skin shop
    ("皮肤商店", "Skin shop"),
    ("皮肤", "Skins"),
    ("返回", "Back"),
    ("钞票不足！", "Not enough money!"),
    ("已装备", "Equipped"),
    ("活动获得", "From events"),
    ("观看视频", "Watch video"),
    ("锁", "Lock"),
    # items
    ("金币", "Coin"),
    ("钥匙", "Key"),
    ("手枪 1", "Pistol 1"),
    ("手枪 2", "Pistol 2"),
    ("手枪 3", "Pistol 3"),
    ("手枪 4", "Pistol 4"),
    ("手枪 5", "Pistol 5"),
    ("手枪 6", "Pistol 6"),
    ("特工", "Agent"),
    ("宇航员", "Astronaut"),
    ("厨师", "Chef"),
    ("小丑", "Clown"),
    ("牛仔", "Cowboy"),
    ("潜水员", "Diver"),
    ("医生", "Doctor"),
    ("消防员", "Firefighter"),
    ("骑士", "Knight"),
    ("木乃伊", "Mummy"),
    ("忍者", "Ninja"),
    ("飞行员", "Pilot"),
    ("海盗", "Pirate"),
    ("警察", "Police"),
    ("机器人", "Robot"),
    ("武士", "Samurai"),
    ("圣诞老人", "Santa"),
    ("士兵", "Soldier"),
    ("维京人", "Viking"),
    ("僵尸", "Zombie"),
    # the test panel (put under a level's interface by hand)
    ("在线", "Online"),
    ("推荐", "Offer"),
    ("截屏", "Capture"),
    ("翻牌", "Flop"),
    ("宝箱", "Chests"),
]


def table(ltp, pairs):
    return {"ltp": ltp, "contents": {"m_keys": [k for k, _ in pairs], "m_values": [v for _, v in pairs]}}


def main():
    keys = [k for k, _ in TEXTS]
    dupes = {k for k in keys if keys.count(k) > 1}
    if dupes:
        raise SystemExit("tools/gen_langs_data.py: keys given twice: " + ", ".join(sorted(dupes)))
    data = {
        "type": "VantorGame.Localization.LangsData",
        "langs": [table("Chinese", [(k, k) for k in keys]), table("English", TEXTS)],
        "langSprites": [],
    }
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Resources" / "LangsData.json"
    text = "// Written by tools/gen_langs_data.py: edit the pairs there and run it.\n"
    text += json.dumps(data, ensure_ascii=False, indent=1) + "\n"
    if "--check" in sys.argv[1:]:
        if not out.exists() or out.read_text(encoding="utf-8") != text:
            raise SystemExit(f"{out}: differs from what tools/gen_langs_data.py writes; run the script")
        return
    out.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
