#!/usr/bin/env bash
# The two switches have their visible effects on the lit floor under Wine:
# with "-srgb" the framebuffer encodes the floor's linear shade to sRGB, so
# it is brighter by exactly that encoding; with "-ms" the floor's slanted
# sides against the black sky show part-covered pixels, shades between sky
# and floor, which the run without it does not have. Each run ends on "q"
# with status 0 and nothing on standard error.
source "$(dirname "$0")/demo_session.bash"

# Prints "FLOOR PARTIAL ROWS" for a client-area shot: the median shade of a
# patch of lit floor clear of every object, the number of part-covered
# pixels at the floor's two slanted sides, and the rows they were sought in.
measure() {
    convert "$1" -depth 8 rgb:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
w, h = 1024, 768
def v(x, y):
    return data[3 * (y * w + x)]  # red: the floor and the sky are grey
patch = sorted(v(x, y) for y in range(600, 740) for x in range(20, 200))
floor = patch[len(patch) // 2]
# Rows where both sides run at about one pixel per row between the far
# corners and the window edges, below the cube and beside the cone.
partial = rows = 0
for y in range(410, 521):
    for xs in (range(0, 300), range(w - 1, w - 301, -1)):
        edge = next((x for x in xs if v(x, y) >= floor / 2), None)
        if edge is None:
            continue
        rows += 1
        partial += sum(1 for x in range(edge - 4, edge + 5)
                       if 0 <= x < w and 0.1 * floor < v(x, y) < 0.9 * floor)
print(floor, partial, rows)
'
}

declare -A floor partial rows
runs=(plain srgb ms ms_srgb)
declare -A switches=([plain]="" [srgb]="-srgb" [ms]="-ms" [ms_srgb]="-ms -srgb")
for run in "${runs[@]}"; do
    # shellcheck disable=SC2086  # the switches are separate arguments
    demo_start ${switches[$run]}
    settled_shot "$session_dir/$run.png"
    read -r "floor[$run]" "partial[$run]" "rows[$run]" < <(measure "$session_dir/$run.png")
    echo "${switches[$run]:-no switch}: floor ${floor[$run]}, ${partial[$run]} part-covered pixels in ${rows[$run]} edge rows"
    xdotool key q
    demo_expect_clean_exit "$run"
done

# The shade that sRGB encoding gives the plain run's linear floor shade.
encoded=$(awk -v s="${floor[plain]}" 'BEGIN {
    c = s / 255; e = c <= 0.0031308 ? 12.92 * c : 1.055 * c ^ (1 / 2.4) - 0.055; printf "%d", e * 255 + 0.5 }')
echo "sRGB encoding of ${floor[plain]}: $encoded"
((floor[plain] > 60)) || fail "the plain floor is too dark to judge (${floor[plain]})"
for run in srgb ms_srgb; do
    f=${floor[$run]}
    ((f >= floor[plain] + 40)) || fail "$run: floor $f is not visibly brighter than ${floor[plain]}"
    ((f >= encoded - 3 && f <= encoded + 3)) || fail "$run: floor $f, sRGB encoding gives $encoded"
done
((floor[ms] >= floor[plain] - 2 && floor[ms] <= floor[plain] + 2)) ||
    fail "ms changed the floor's shade: ${floor[ms]} against ${floor[plain]}"

for run in "${runs[@]}"; do
    # Both sides found in every row: the picture is the one measured for.
    ((rows[$run] == 222)) || fail "$run: the floor's sides were found in ${rows[$run]} of 222 rows"
done
for run in plain srgb; do
    ((partial[$run] == 0)) || fail "$run: ${partial[$run]} part-covered pixels without multisampling"
done
for run in ms ms_srgb; do
    ((partial[$run] >= rows[$run] / 2)) || fail "$run: only ${partial[$run]} part-covered pixels in ${rows[$run]} rows"
done

exit $((failures > 0))
