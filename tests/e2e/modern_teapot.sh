#!/usr/bin/env bash
# examples/modern-teapot end to end, the build's own (TW_BACKEND: under Wine
# or natively): the teapot from twTeapotVertices in a 3.3 core debug context
# with a debug callback, lit, with the depth test. Its first frame shows the
# whole teapot, shaded, in its place, and stands still; q ends it with
# status 0, and the debug callback has reported no GL error: nothing on
# standard error at all. (The program itself ends with a message of its own
# when the callback hears nothing: a run that passes here had the callback
# listening.) With TW_EXAMPLE_SHOT the first frame is kept there
# (tests/oracle/example.sh compares the two backends' pictures).
: "${TW_SOURCE:?}" "${TW_BUILD:?}"
# shellcheck source=demo_session.bash
source "$TW_SOURCE/tests/e2e/demo_session.bash"

use_example modern-teapot "tarnwick modern teapot"

# The teapot's outline against the clear colour (0.2 grey: 51), as
# "WIDTH HEIGHT LEFT TOP" and as a count of pixels.
outline() { convert "$1" -bordercolor 'rgb(51,51,51)' -border 1 -trim -format '%w %h %[fx:page.x-1] %[fx:page.y-1]' info:; }
outline_pixels() {
    convert "$1" -fill black -opaque 'rgb(51,51,51)' -fill white +opaque black -format '%[fx:int(mean*w*h+0.5)]' info:
}
# shellcheck disable=SC2317  # called by teapot_drawn
within() { (($1 >= $2 - $3 && $1 <= $2 + $3)); }

# The picture as Mesa 22.3.6's llvmpipe draws it into the 640 x 480 window
# (the bounds leave a few pixels for another rasteriser): the clear colour
# in the corners; the outline from the handle's back (x 167) to the
# spout's tip (577) and from the knob (y 134) to the bottom (381), 56319
# pixels; in it the body's left, facing the light, a bright orange (158,
# 100, 51), and its right, turned away, darker (73, 46, 23) but more than
# the ambient light's (31, 19, 10) alone. Without the depth test the body's
# back and bottom, drawn after its front, cover it in that ambient colour; a
# patch misplaced moves the outline or changes its area.
# shellcheck disable=SC2317  # called by shot_until
teapot_drawn() {
    local shot=$1 w h x y r g b
    [[ $(pixel "$shot" 2 2) == 51,51,51 && $(pixel "$shot" $((WW - 3)) $((WH - 3))) == 51,51,51 ]] || return 1
    read -r w h x y < <(outline "$shot")
    within "$x" 167 3 && within "$((x + w - 1))" 577 3 && within "$y" 134 3 && within "$((y + h - 1))" 381 3 ||
        return 1
    within "$(outline_pixels "$shot")" 56319 600 || return 1
    IFS=, read -r r g b <<<"$(pixel "$shot" 250 250)"
    ((r > 130 && r > g && g > b)) || return 1
    local lit=$r
    IFS=, read -r r g b <<<"$(pixel "$shot" 400 250)"
    ((r > 50 && r < lit - 50 && r > g && g > b))
}

demo_start
[[ $WW == 640 && $WH == 480 ]] || fail "client area ${WW}x${WH}, expected 640x480"
first=$session_dir/first.png
if ! shot_until "$first" teapot_drawn 20; then
    fail "no teapot within 20 s (the last shot is $first: outline $(outline "$first"), $(outline_pixels "$first") pixels; $(pixel "$first" 250 250) lit, $(pixel "$first" 400 250) shaded)"
    exit 1
fi
sleep 0.2
client_shot "$session_dir/again.png"
alike "$first" "$session_dir/again.png" || fail "the first frame was followed by another"
[[ -z ${TW_EXAMPLE_SHOT:-} ]] || cp "$first" "$TW_EXAMPLE_SHOT"

xdotool key q
demo_expect_clean_exit "q"
if grep -q "GL error" "$session_dir/stderr"; then
    fail "the debug callback reported: $(grep -m 3 "GL error" "$session_dir/stderr")"
fi
exit $((failures > 0))
