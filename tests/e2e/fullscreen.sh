#!/usr/bin/env bash
# "f", Alt+Enter and Alt+f make the window cover the whole screen and bring it
# back to exactly the place and size it started with, as many times as asked,
# and the picture comes back pixel for pixel.
source "$(dirname "$0")/demo_session.bash"

read -r screen_w screen_h < <(xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}')
full="0 0 $screen_w $screen_h"

demo_start
start="$WX $WY $WW $WH"
echo "start geometry: $start"
settled_shot "$session_dir/start.png"

for keys in f f alt+Return alt+Return alt+f; do
    xdotool key "$keys"
    expect_geometry "$full" && echo "$keys: fullscreen $(geometry)"
    xdotool key "$keys"
    expect_geometry "$start" && echo "$keys again: back to $(geometry)"
done

settled_shot "$session_dir/back.png"
differ=$(pixels_differ "$session_dir/start.png" "$session_dir/back.png")
[[ $differ == 0 ]] || fail "after the round trips $differ pixels differ from the start"
echo "picture after the round trips: $differ pixels differ"

xdotool key q
demo_expect_clean_exit "q after the round trips"
exit $((failures > 0))
