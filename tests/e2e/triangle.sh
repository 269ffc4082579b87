#!/usr/bin/env bash
# examples/triangle end to end, the build's own (TW_BACKEND: under Wine or
# natively): a 3.3 core context with shaders, a buffer and a vertex array.
# Its first frame shows the triangle over the clear colour and stands
# still, and q ends it with status 0 and nothing on standard error. With
# TW_TRIANGLE_SHOT the first frame is kept there (tests/oracle/triangle.sh
# compares the two backends' pictures).
: "${TW_SOURCE:?}" "${TW_BUILD:?}"
# shellcheck source=demo_session.bash
source "$TW_SOURCE/tests/e2e/demo_session.bash"

if [[ $backend == WIN32 ]]; then TW_DEMO=$TW_BUILD/examples/tarnwick-triangle.exe; else
    TW_DEMO=$TW_BUILD/examples/tarnwick-triangle; fi
TW_DEMO=${TW_TRIANGLE:-$TW_DEMO}
[[ -f $TW_DEMO ]] || { fail "$TW_DEMO is missing"; exit 1; }

# The session's window is the demo's; this one has its own title.
geometry() { "$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "tarnwick triangle" "${1:-20}"; }
window_id() { "$TW_SOURCE/tools/wine-window" --id "$TW_WINE_DIR" "tarnwick triangle" "${1:-20}" | cut -d' ' -f1; }

# The colour of one pixel of a shot, as 8-bit "R,G,B".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:; }

# The clear colour (0.2 grey: 51) in the corners, and the triangle's
# corners' colours near them: red bottom left, green bottom right, blue at
# the top; its middle a mix of all three.
triangle_drawn() {
    local shot=$1 w=$WW h=$WH
    [[ $(pixel "$shot" 2 2) == 51,51,51 && $(pixel "$shot" $((w - 3)) $((h - 3))) == 51,51,51 ]] || return 1
    local red green blue middle
    red=$(pixel "$shot" $((w * 21 / 100)) $((h * 74 / 100)))
    green=$(pixel "$shot" $((w * 79 / 100)) $((h * 74 / 100)))
    blue=$(pixel "$shot" $((w / 2)) $((h * 22 / 100)))
    middle=$(pixel "$shot" $((w / 2)) $((h / 2)))
    IFS=, read -r r g b <<<"$red"
    ((r > 200 && g < 50 && b < 50)) || return 1
    IFS=, read -r r g b <<<"$green"
    ((g > 200 && r < 50 && b < 50)) || return 1
    IFS=, read -r r g b <<<"$blue"
    ((b > 200 && r < 50 && g < 50)) || return 1
    IFS=, read -r r g b <<<"$middle"
    ((r > 40 && g > 40 && b > 40))
}

demo_start
[[ $WW == 640 && $WH == 480 ]] || fail "client area ${WW}x${WH}, expected 640x480"
first=$session_dir/first.png
if ! shot_until "$first" triangle_drawn 20; then
    fail "no triangle within 20 s (the last shot is $first)"
    exit 1
fi
sleep 0.2
client_shot "$session_dir/again.png"
alike "$first" "$session_dir/again.png" || fail "the first frame was followed by another"
[[ -z ${TW_TRIANGLE_SHOT:-} ]] || cp "$first" "$TW_TRIANGLE_SHOT"

xdotool key q
demo_expect_clean_exit "q"
exit $((failures > 0))
