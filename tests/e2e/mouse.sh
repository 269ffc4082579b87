#!/usr/bin/env bash
# A left drag orbits the camera and the opposite drag brings the picture back
# pixel for pixel; a right drag of one 40-pixel step moves the camera and one
# step back restores it. A left drag released outside the window reaches the
# demo without its release (the window does not capture the pointer), and a
# right drag after it still only zooms: the picture of the right drag alone.
# Half a degree per pixel is exact in float, and so are
# 8 + 40 * 0.1 = 12 and 12 - 40 * 0.1 = 8, so the camera returns to exactly
# the same values.
source "$(dirname "$0")/demo_session.bash"

demo_start
cx=$((WX + WW / 2))
cy=$((WY + WH / 2))
first_frame "$session_dir/start.png" || exit 1

# drag BUTTON DX DY WAIT...: press at the centre, move by (DX, DY), and
# release once WAIT (a wait for the picture the move gives, with its
# arguments) has returned: the move has then been taken with the button
# held. WAIT's status is the drag's.
drag() {
    local button=$1 dx=$2 dy=$3 status=0
    shift 3
    xdotool mousemove "$cx" "$cy" mousedown "$button" mousemove $((cx + dx)) $((cy + dy))
    "$@" || status=1
    xdotool mouseup "$button"
    return "$status"
}

check_pair() {
    local name=$1 button=$2 dx=$3 dy=$4 moved
    drag "$button" "$dx" "$dy" shot_changed_from "$session_dir/$name-moved.png" "$session_dir/start.png" || return 0
    moved=$(pixels_differ "$session_dir/start.png" "$session_dir/$name-moved.png")
    drag "$button" $((-dx)) $((-dy)) shot_back_to "$session_dir/$name-back.png" "$session_dir/start.png" || return 0
    echo "$name drag ($dx, $dy): $moved pixels changed; dragged back: the start picture"
}

check_pair left 1 40 20
check_pair right 3 0 40

# The zoom alone, kept, and back to the start.
drag 3 40 40
shot_changed_from "$session_dir/zoom.png" "$session_dir/start.png" || exit 1
drag 3 -40 -40
shot_back_to "$session_dir/zoom-back.png" "$session_dir/start.png" || exit 1
# Pressed inside, moved straight out (that motion is not the window's) and
# released out there: the camera has not moved, and the demo never hears the
# release.
xdotool mousemove "$cx" "$cy" mousedown 1
sleep 0.1
xdotool mousemove $((WX - 40)) "$cy"
sleep 0.1
xdotool mouseup 1
sleep 0.1
drag 3 40 40
shot_back_to "$session_dir/zoom-after-outside.png" "$session_dir/zoom.png" &&
    echo "right drag after a left drag released outside: the zoom alone"

xdotool key q
demo_expect_clean_exit "q after the drags"
exit $((failures > 0))
