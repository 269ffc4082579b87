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
# The red channel is read (the floor and the sky are grey) as a plain-text
# image: a header of "P2 width height 255", then the values row by row.
measure() {
    convert "$1" -channel R -separate -depth 8 -compress none pgm:- | awk '
        { for (i = 1; i <= NF; i++) t[n++] = $i }
        END {
            w = t[1]; h = t[2]
            for (i = 4; i < n; i++) v[i - 4] = t[i]
            # The median of the patch, from a count of each shade.
            for (y = 600; y < 740; y++) for (x = 20; x < 200; x++) { count[v[y * w + x]]++; m++ }
            for (s = 0; s <= 255; s++) { seen += count[s]; if (seen > int(m / 2)) break }
            floor = s
            # Rows where both sides run at about one pixel per row between the
            # far corners and the window edges, below the cube and beside the
            # cone; each side is sought from its window edge inwards.
            for (y = 410; y <= 520; y++) {
                for (side = 0; side < 2; side++) {
                    edge = -1
                    for (k = 0; k < 300; k++) {
                        x = side ? w - 1 - k : k
                        if (v[y * w + x] >= floor / 2) { edge = x; break }
                    }
                    if (edge < 0) continue
                    rows++
                    for (x = edge - 4; x <= edge + 4; x++)
                        if (x >= 0 && x < w && v[y * w + x] > 0.1 * floor && v[y * w + x] < 0.9 * floor) partial++
                }
            }
            print floor, partial + 0, rows + 0
        }'
}

declare -A floor partial rows
runs=(plain srgb ms ms_srgb)
declare -A switches=([plain]="" [srgb]="-srgb" [ms]="-ms" [ms_srgb]="-ms -srgb")
for run in "${runs[@]}"; do
    # shellcheck disable=SC2086  # the switches are separate arguments
    demo_start ${switches[$run]}
    first_frame "$session_dir/$run.png" || exit 1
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
