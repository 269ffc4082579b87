#!/usr/bin/env bash
# "f", Alt+Enter and Alt+f make the window cover the whole screen and bring it
# back to exactly the place and size it started with (a 1024 x 768 client
# area), as many times as asked, and the picture comes back pixel for pixel.
# Under a window manager the fullscreen window is the client area alone too:
# the manager draws no frame around it.
source "$(dirname "$0")/demo_session.bash"

read -r screen_w screen_h < <(screen_size)
full="0 0 $screen_w $screen_h"

demo_start
expect_default_size || exit 1
start="$WX $WY $WW $WH"
echo "start geometry: $start"
first_frame "$session_dir/start.png" || exit 1

for keys in f f alt+Return alt+Return alt+f; do
    xdotool key "$keys"
    expect_geometry "$full" && echo "$keys: fullscreen $(geometry)"
    xdotool key "$keys"
    expect_geometry "$start" && echo "$keys again: back to $(geometry)"
done

shot_back_to "$session_dir/back.png" "$session_dir/start.png" && echo "picture after the round trips: as at the start"

xdotool key q
demo_expect_clean_exit "q after the round trips"
exit $((failures > 0))
