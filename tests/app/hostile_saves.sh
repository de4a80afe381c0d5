#!/usr/bin/env bash
# Every hostile save file, through `vantor --dump-save` (exit 2, one line naming the problem
# and its byte offset) and through a start with that file as the current slot (the bad file
# is moved aside, a new game starts at level 1, and quitting leaves a save that reads).
# Usage: hostile_saves.sh VANTOR ASSETS CORPUS WORKDIR
set -u
vantor=$1 assets=$2 corpus=$3 work=$4
rm -rf "$work"
mkdir -p "$work/files"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A real save to cut: one short run of level 1.
"$vantor" --headless --level 1 --frames 30 --assets "$assets" --data-dir "$work/seed" >/dev/null 2>&1
good="$work/seed/sav_1.sav"
[ -s "$good" ] || { echo "FAIL: no seed save written"; exit 1; }
size=$(stat -c %s "$good")
for ((cut = 0; cut < size; cut += 7)); do head -c "$cut" "$good" >"$work/files/cut-$cut.sav"; done
cp "$corpus"/*.sav "$work/files/"
truncate -s 100M "$work/files/huge-100MB.sav"

dumped=0
for f in "$work/files"/*.sav; do
    out=$("$vantor" --dump-save "$f" 2>&1 >/dev/null); code=$?
    lines=$(printf '%s\n' "$out" | wc -l)
    [ "$code" -eq 2 ] || fail "$(basename "$f"): --dump-save exit $code"
    [ "$lines" -eq 1 ] || fail "$(basename "$f"): --dump-save printed $lines lines"
    [[ "$out" == *" at byte "* ]] || fail "$(basename "$f"): no byte offset in: $out"
    dumped=$((dumped + 1))
done

started=0
for f in "$corpus"/*.sav "$work/files/huge-100MB.sav" "$work/files/cut-7.sav" "$work/files/cut-$(( (size / 7 / 2) * 7 )).sav"; do
    name=$(basename "$f")
    d="$work/start-$name"
    mkdir -p "$d"
    cp --sparse=always "$f" "$d/sav_3.sav"
    printf '{"float": {}, "int": {}, "string": {"currentSaveName": "sav_3"}}\n' >"$d/prefs.json"
    "$vantor" --headless --frames 40 --assets "$assets" --data-dir "$d" --log-file "$d/log" >/dev/null 2>&1; code=$?
    [ "$code" -eq 0 ] || fail "$name: start exit $code"
    grep -q "Failed to deserialize. Reason: " "$d/log" || fail "$name: no deserialize error logged"
    grep -q "加载：Level 1 关" "$d/log" || fail "$name: level 1 was not loaded"
    [ -e "$d/sav_3.sav.corrupt" ] || fail "$name: bad file not moved aside"
    [ ! -e "$d/sav_3.sav" ] || fail "$name: bad file still the slot"
    grep -q '"currentSaveName": "sav_1"' "$d/prefs.json" || fail "$name: slot is not sav_1"
    "$vantor" --dump-save "$d/sav_1.sav" >/dev/null 2>&1 || fail "$name: the new game's save does not read"
    started=$((started + 1))
done

echo "$dumped files dumped, $started starts, $failures failures"
[ "$failures" -eq 0 ]
