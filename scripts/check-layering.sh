#!/usr/bin/env bash
# Fails on every include that crosses the engine's layers, one "file:line: why: include" line each:
#   - a library header (Bullet, Recast/Detour, SDL, GL/epoxy, SQLite, nlohmann, stb, tinygltf,
#     meshoptimizer) in a game folder, whose rules must build and run without any of them;
#   - a game-folder header in platform/, which the game sits on and never the other way round;
#   - the physics world's private header outside platform/physics, where Bullet stays hidden;
#   - a vehicles header in platform/physics, which vehicles build on.
# Usage: scripts/check-layering.sh [SOURCE_DIR]   (the checkout this script sits in by default)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

folders=()
for dir in state battle combat career menus cameras platform app tests bench; do
    [[ -d $dir ]] && folders+=("$dir")
done
if ((${#folders[@]} == 0)); then
    echo "check-layering: no source folders under $(pwd)" >&2
    exit 2
fi

find "${folders[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0 |
    sort -z |
    xargs -0 -r awk '
    BEGIN {
        game = "^(state|battle|combat|career|menus|cameras)/"
        library = "^(bullet/|Bullet[A-Za-z]*/|LinearMath/|bt[A-Z][A-Za-z0-9_]*\\.h$|" \
                  "recastnavigation/|Recast[A-Za-z]*\\.h$|Detour[A-Za-z]*\\.h$|DebugUtils/|" \
                  "SDL2?/|SDL[A-Za-z_]*\\.h$|GL/|epoxy/|sqlite3\\.h$|nlohmann/|stb/|stb_[a-z_]*\\.h$|" \
                  "tiny_gltf\\.h$|meshoptimizer\\.h$)"
        found = 0
    }
    FNR == 1 { file = FILENAME; sub(/^\.\//, "", file) }
    /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
        target = $0
        sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", target)
        sub(/[>"].*$/, "", target)
        why = ""
        if (file ~ game && target ~ library)
            why = "library header in a game folder"
        else if (file ~ /^platform\// && target ~ game)
            why = "game header in the engine layer"
        else if (target == "platform/physics/PhysicsWorldImpl.h" && file !~ /^platform\/physics\//)
            why = "the physics world'\''s private header outside platform/physics"
        else if (file ~ /^platform\/physics\// && target ~ /^platform\/vehicles\//)
            why = "vehicles header in platform/physics"
        if (why != "") {
            printf "%s:%d: %s: %s\n", file, FNR, why, target
            found++
        }
    }
    END {
        if (found) {
            printf "check-layering: %d include(s) cross a layer\n", found
            exit 1
        }
    }' || exit 1
