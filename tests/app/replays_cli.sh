#!/usr/bin/env bash
# Replays from the command line: a recorded autopilot run of level 2 replays with the same
# summary line; cut, changed and other builds' files are refused with one line (exit 2)
# and leave the data folder alone; a level whose soldiers feel the spy from farther stops the replay at
# its first differing frame (exit 3).
# Usage: replays_cli.sh VANTOR ASSETS WORKDIR
set -u
vantor=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rec="$work/level2.vrp"
"$vantor" --headless --level 2 --autoplay --autoplay-levels 1 --frames 3000 --assets "$assets" \
    --data-dir "$work/data" --record "$rec" >"$work/rec.txt" 2>&1 || fail "recording exit $?: $(cat "$work/rec.txt")"
recorded=$(sed -n 's/^recorded [^:]*: //p' "$work/rec.txt")
[[ "$recorded" == "level 2 won at frame "* ]] || fail "recording summary: $recorded"

# The replay plays in a scratch folder: the recording's data folder is not touched.
before=$(ls -l --time-style=full-iso "$work/data" | md5sum)
"$vantor" --headless --replay "$rec" --assets "$assets" >"$work/play.txt" 2>&1 || fail "replay exit $?: $(cat "$work/play.txt")"
replayed=$(sed -n 's/^replayed [^:]*: //p' "$work/play.txt")
[ "$replayed" = "$recorded; every checksum matched" ] || fail "replay summary '$replayed' is not '$recorded; every checksum matched'"
[ "$(ls -l --time-style=full-iso "$work/data" | md5sum)" = "$before" ] || fail "the replay changed the recording's data folder"

# A run that continues a saved game keeps the saves it began with: its replay starts from
# them (the purse of level 2 carries into level 3) without reading the folder again.
"$vantor" --headless --level 3 --autoplay --autoplay-levels 1 --frames 3000 --assets "$assets" \
    --data-dir "$work/data" --record "$work/level3.vrp" >"$work/rec3.txt" 2>&1 || fail "level 3 recording exit $?"
recorded3=$(sed -n 's/^recorded [^:]*: //p' "$work/rec3.txt")
mv "$work/data" "$work/data-moved"
replayed3=$("$vantor" --headless --replay "$work/level3.vrp" --assets "$assets" 2>/dev/null | sed -n 's/^replayed [^:]*: //p')
[ "$replayed3" = "$recorded3; every checksum matched" ] || fail "continued game: '$replayed3' is not '$recorded3; every checksum matched'"
[ ! -e "$work/data" ] || fail "the replay made the recording's data folder again"

# Refusals: exit 2, one line, naming the file and what is wrong.
size=$(stat -c %s "$rec")
head -c $((size / 2)) "$rec" >"$work/cut.vrp"
cp "$rec" "$work/changed.vrp"
printf '\x55' | dd of="$work/changed.vrp" bs=1 seek=$((size - 40)) conv=notrunc status=none
sed 's/vantor [0-9][0-9.]*/vantor 0.0.0/' "$rec" >"$work/other-build.vrp"
printf 'not a replay' >"$work/text.vrp"
refused() {  # file, expected words
    out=$("$vantor" --headless --replay "$1" --assets "$assets" 2>&1 >/dev/null); code=$?
    [ "$code" -eq 2 ] || fail "$(basename "$1"): exit $code, not 2 ($out)"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "$(basename "$1"): more than one line: $out"
    [[ "$out" == *"$(basename "$1")"*"$2"* ]] || fail "$(basename "$1"): '$out' does not say '$2'"
}
refused "$work/cut.vrp" "at byte"
refused "$work/changed.vrp" "at byte"
refused "$work/other-build.vrp" "recorded by vantor 0.0.0, this is vantor"
refused "$work/text.vrp" "not a replay file"
refused "$work/missing.vrp" "cannot read"

# Soldiers that feel the spy from farther play differently: the replay stops at the first such frame.
cp -r "$assets" "$work/assets"
sed -i 's/"touch_range": 1, "vision_near_range"/"touch_range": 6, "vision_near_range"/' "$work/assets/prefabs/Soldier.json"
out=$("$vantor" --headless --replay "$rec" --assets "$work/assets" 2>&1); code=$?
[ "$code" -eq 3 ] || fail "changed soldiers: exit $code, not 3 ($out)"
[[ "$out" == *"diverges at frame "*": play state checksum "*", recorded "* ]] || fail "changed soldiers: $out"

[ "$failures" -eq 0 ] || exit 1
echo "replays from the command line: all as expected"
