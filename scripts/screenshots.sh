#!/usr/bin/env bash
# Takes the pictures in docs/ as the game draws them, under Xvfb at 1280x720: the three battle
# modes and the three arena looks at 1, 20 and 60 s, the main menu and the showroom, and the
# career's pages from the arena theme to the result scene. Each run plays on its own fresh save.
#   scripts/screenshots.sh [GAME] [OUT]    (defaults: build/ci/wreckfield, docs)
# PARTS="menus career" takes only those parts (of: modes looks menus career result failed).
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/ci/wreckfield}")
out=$(realpath "${2:-docs}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/started" "$work/expected"

run() {
    # A page that never comes would hold a run for good.
    timeout 600 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --assets "$PWD/assets" "$@" \
        >>"$work/log" 2>&1 || { tail -20 "$work/log"; exit 1; }
}

# A save the game itself has made, so that its store is taken as the game's own.
fresh_save() {
    rm -f "$1"
    run play --save "$1" --quit-at 0.2
}

# The frame at each of 1, 20 and 60 game seconds, into $1-1.png, $1-20.png and $1-60.png. A
# match that ends sooner holds its clock at the outcome dialog, so each run also ends at 90 s of
# the unscaled clock, and another seed is tried when a picture is missing.
three_times() {
    local name=$1 seed
    shift
    printf '%s\n' "$out/$name-1.png" "$out/$name-20.png" "$out/$name-60.png" >>"$work/expected"
    echo '{"realAt": 90, "quit": true}' >"$work/$name.quit"
    for seed in 3 4 5 6; do
        rm -f "$out/$name-1.png" "$out/$name-20.png" "$out/$name-60.png"
        run "$@" --autopilot --seed "$seed" --script "$work/$name.quit" \
            --screenshot-at 1 "$out/$name-1.png" --screenshot-at 20 "$out/$name-20.png" \
            --screenshot-at 60 "$out/$name-60.png" --quit-at 61
        [[ -f $out/$name-60.png ]] && { echo "$name: seed $seed"; return; }
    done
}

modes() {
    local mode
    for mode in DeathMatch CaptureTheFlag FreeForAll; do
        fresh_save "$work/$mode.db"
        three_times "hud-${mode,,}" play --mode "$mode" --cars 8 --time 100 --save "$work/$mode.db"
    done
    cp "$out/hud-deathmatch-20.png" "$out/screenshot.png"
}

# Career level 7 (four rivals on a 168 s clock) mostly lasts past a minute, so each look is shown
# in play at 60 s too.
looks() {
    local look name
    for look in SandStorm Frozen MUD; do
        case $look in SandStorm) name=sand ;; Frozen) name=snow ;; MUD) name=mud ;; esac
        fresh_save "$work/$look.db"
        sqlite3 "$work/$look.db" "DELETE FROM saved WHERE key = 'Mode';
            INSERT INTO saved VALUES ('Mode', NULL, '$look');"
        three_times "arena-$name" play --career 7 --save "$work/$look.db"
    done
}

menus() {
    fresh_save "$work/menu.db"
    cat >"$work/menu.jsonl" <<EOF
{"scene": "MainMenu", "after": 2, "screenshot": "$out/main-menu.png"}
{"scene": "MainMenu", "after": 2.5, "click": {"bound": "EnableMenu", "text": "BATTLE"}}
{"scene": "MainMenu", "after": 4, "click": {"bound": "PlayDeathMatch"}}
{"scene": "MainMenu", "after": 5.5, "click": "/ModeSelection/DeathMatchPanel/Next"}
{"scene": "MainMenu", "after": 8, "screenshot": "$out/showroom.png"}
EOF
    run --save "$work/menu.db" --script "$work/menu.jsonl" --quit-at 10
}

# The career road on a new save: the theme, the garage (the Jackal on show, the free Rookie
# played), the level selection, and level 1 with the autopilot until its outcome dialog (which
# holds the game clock, so the picture waits for it).
career() {
    fresh_save "$work/career.db"
    cat >"$work/career.jsonl" <<EOF
{"scene": "MainMenu", "after": 1.5, "click": {"bound": "EnableMenu", "text": "BATTLE"}}
{"scene": "MainMenu", "after": 3, "click": {"bound": "EnableMenu", "text": "CAREER"}}
{"scene": "MainMenu", "after": 5, "screenshot": "$out/career-arena-theme.png"}
{"scene": "MainMenu", "after": 5.5, "click": {"bound": "SANDSTORM"}}
{"scene": "vehicleSelection", "after": 1.5, "click": {"bound": "NextVehicle"}}
{"scene": "vehicleSelection", "after": 3, "screenshot": "$out/career-garage.png"}
{"scene": "vehicleSelection", "after": 3.5, "click": {"bound": "PreviousVehicle"}}
{"scene": "vehicleSelection", "after": 4.5, "click": {"bound": "Play"}}
{"scene": "LevelSelection", "after": 2.5, "screenshot": "$out/career-level-selection.png"}
{"scene": "LevelSelection", "after": 3, "click": {"bound": "LoadLevel", "text": "1"}}
{"scene": "LevelSelection", "after": 3.5, "click": {"bound": "play"}}
{"scene": "GamePlay", "after": 9, "screenshot": "$out/career-level.png"}
{"scene": "GamePlay", "after": 60, "screenshot": "$out/career-complete-dialog.png"}
{"scene": "GamePlay", "after": 60.5, "quit": true}
EOF
    run --autopilot --save "$work/career.db" --script "$work/career.jsonl"
}

# RESULTS in level 7: it shows after the first kill, so it is pressed every two seconds until
# the result scene opens.
result() {
    fresh_save "$work/result.db"
    local second
    for second in $(seq 10 2 120); do
        echo "{\"realAt\": $second, \"click\": \"/Career/ResultButton\"}"
    done >"$work/result.jsonl"
    cat >>"$work/result.jsonl" <<EOF
{"scene": "GameOver", "after": 2, "screenshot": "$out/career-result-scene.png"}
{"scene": "GameOver", "after": 2.5, "quit": true}
EOF
    run play --career 7 --autopilot --seed 3 --save "$work/result.db" \
        --script "$work/result.jsonl"
}

# A level lost: level 10 with nobody driving the player's car, which cannot outlast six rivals
# and the clock.
failed() {
    fresh_save "$work/failed.db"
    cat >"$work/failed.jsonl" <<EOF
{"scene": "GamePlay", "after": 140, "screenshot": "$out/career-failed-dialog.png"}
{"scene": "GamePlay", "after": 140.5, "quit": true}
EOF
    run play --career 10 --seed 3 --save "$work/failed.db" --script "$work/failed.jsonl"
}

for part in ${PARTS:-modes looks menus career result failed}; do
    started=$(date +%s)
    "$part"
    echo "$part: $(($(date +%s) - started)) s"
done
# A page the game never reached leaves its picture unwritten: name each one.
status=0
shots=$(cat "$work"/*.jsonl 2>/dev/null | sed -n 's/.*"screenshot": "\([^"]*\)".*/\1/p')
for file in $shots $(cat "$work/expected"); do
    [[ $file -nt $work/started ]] || { echo "not taken: $file"; status=1; }
done
[[ $status == 0 ]] && echo "pictures written to $out"
exit $status
