#!/usr/bin/env bash
# The demo end to end: it opens its 1024 x 768 window where the toolkit
# places it (its corner at one eighth of the screen), draws the lit floor
# below a black sky, and ends with status 0 and nothing on either standard
# stream when its window is asked to close as its close button would. The
# client area's screenshot is kept as $TW_BUILD/demo.png (demo-openbox.png
# under openbox, demo-vd.png in the virtual desktop: the kinds of run may go
# side by side).
source "$(dirname "$0")/demo_session.bash"

: "${TW_BUILD:?}"
shot=$session_dir/demo.png
kept=$TW_BUILD/demo${session_wm:+-$session_wm}${TW_VIRTUAL_DESKTOP:+-vd}.png

demo_start
# A wrong size, place or first frame is reported, and what is there is
# still judged.
expect_default_size || true
read -r screen_w screen_h < <(screen_size)
read -r corner_x corner_y < <(expected_corner "$screen_w" "$screen_h")
[[ "$WX $WY" == "$corner_x $corner_y" ]] ||
    fail "the client area's corner is at $WX,$WY, expected $corner_x,$corner_y for $program_name"

# True when the awk expression over r, g, b, v holds.
holds() { awk -v r="${r:-0}" -v g="${g:-0}" -v b="${b:-0}" -v v="${v:-0}" "BEGIN { exit !($1) }"; }

# Pixel statistics of a region of the client-area shot: WxH+X+Y.
region_stat() { convert "$shot" -crop "$1" +repage -format "$2" info:; }

# The first frame may take a moment after the window maps: the shot that is
# judged and kept is the first picture that stands still.
floor_left=180x100+20+650    # the near corners of the floor, clear of every
floor_right=180x100+824+650  # object the scene puts on it
first_frame "$shot" || true
cp "$shot" "$kept.$$" && mv "$kept.$$" "$kept"

# Above the floor's far edge (row 325 of 768 from the default camera) and
# above every object lies only the clear colour: black.
sky=$(region_stat "${WW}x190+0+0" '%[fx:maxima]')
v=$sky holds 'v <= 0.02' || fail "the upper part is not black (brightest channel $sky)"

# The floor faces the directional light from (-1, 2, 3): with the default
# material and light that is about 0.04 + 0.8 * 2/sqrt(14) = 0.468 in every
# channel, uniform across the floor.
for region in "$floor_left" "$floor_right"; do
    read -r r g b sd <<<"$(region_stat "$region" '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b] %[fx:standard_deviation]')"
    echo "floor $region: r $r g $g b $b, deviation $sd"
    holds 'r > 0.40 && r < 0.55' || fail "floor $region is not lit grey (red $r)"
    holds '(r - g)^2 < 0.0004 && (r - b)^2 < 0.0004' || fail "floor $region is not grey (r $r g $b)"
    v=$sd holds 'v < 0.02' || fail "floor $region is not evenly lit (deviation $sd)"
done

# Close it the way the close button does.
window_close
demo_expect_clean_exit "the close"
[[ ! -s $session_dir/stdout ]] || fail "standard output: $(head -c 300 "$session_dir/stdout")"
echo "demo: window ${WW}x${WH} at $WX,$WY, sky $sky, exit status $demo_status; screenshot $kept"

exit $((failures > 0))
