#!/usr/bin/env bash
# The scene flow as a player meets it, run by run in one data folder: a fresh start is a
# new game; money and keys earned on level 1 follow the spy; quitting on level 7 leaves
# exactly that slot; the next start continues there, also when the preferences file broke.
# Usage: scene_flow_cli.sh VANTOR ASSETS WORKDIR
set -u
vantor=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
d="$work/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { "$vantor" --headless --assets "$assets" --data-dir "$d" "$@" >/dev/null 2>&1; }
saves() { (cd "$d" && ls -1 | grep '\.sav' | tr '\n' ' '); }
field() { "$vantor" --dump-save "$d/$1" | python3 -c "
import json, sys
m = json.load(sys.stdin)['map']
print(m['player']['map']['VantorGame.Inventories.$2']['float32'])"; }

run --frames 60 --log-file "$work/first.log" || fail "first start exit $?"
grep -q "新游戏" "$work/first.log" || fail "first start did not log 新游戏"
grep -q "加载：Level 1 关" "$work/first.log" || fail "first start did not load level 1"
grep -q '"currentSaveName": "sav_1"' "$d/prefs.json" || fail "first start: slot is not sav_1"

# The autopilot wins level 1 (and goes on to the next levels while frames are left).
run --level 1 --autoplay --frames 3000 || fail "autoplay of level 1 exit $?"
slot=$(ls -1 "$d" | grep '\.sav$')
[ "$(echo "$slot" | wc -l)" = "1" ] || fail "after autoplay the saves are: $(saves)"
money=$(field "$slot" Purse)
keys=$(field "$slot" KeyPack)
python3 -c "import sys; sys.exit(0 if float('$money') >= 30 and float('$keys') >= 1 else 1)" ||
    fail "level 1's coins and key are not in $slot: money $money, keys $keys"

run --level 7 --frames 30 || fail "level 7 exit $?"
[ "$(saves)" = "sav_7.sav " ] || fail "after quitting on level 7 the saves are: $(saves)"
grep -q '"currentSaveName": "sav_7"' "$d/prefs.json" || fail "slot is not sav_7"

run --frames 60 --log-file "$work/continue.log" || fail "continue exit $?"
grep -q "继续游戏" "$work/continue.log" || fail "the next start did not log 继续游戏"
grep -q "加载：Level 7 关" "$work/continue.log" || fail "the next start did not load level 7"
[ "$(field sav_7.sav Purse)" = "$money" ] || fail "the purse did not come along: $(field sav_7.sav Purse)"
[ "$(field sav_7.sav KeyPack)" = "$keys" ] || fail "the keys did not come along"

# A broken preferences file is dropped: the start still continues from the save on disk.
printf '{"string": {"currentSaveName": ' > "$d/prefs.json"
run --frames 60 --log-file "$work/broken-prefs.log" || fail "start with broken preferences exit $?"
grep -q "继续游戏" "$work/broken-prefs.log" || fail "with broken preferences the start did not continue"
grep -q "加载：Level 7 关" "$work/broken-prefs.log" || fail "with broken preferences the start did not load level 7"
[ "$(field sav_7.sav Purse)" = "$money" ] || fail "with broken preferences the purse was lost: $(field sav_7.sav Purse)"

echo "$failures failures"
[ "$failures" -eq 0 ]
