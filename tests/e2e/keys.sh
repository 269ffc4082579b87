#!/usr/bin/env bash
# The quitting keys end the demo with status 0 and nothing on standard error.
# Alt+F4 on the bare X server reaches the demo as the keys Alt and F4, from
# either build alike (the events example prints "key 18" and "special
# 65473" for it under Wine and natively), and the demo ignores them and
# goes on running: the space key sent after them starts the torus spinning,
# which a demo that had taken them for a close could not do, since keys are
# taken in order. Under a window manager it is the manager's close, which
# asks the window to close as its close button would (WM_DELETE_WINDOW,
# which Wine turns into the Windows close), and the demo ends with status 0.
# That it goes on running is shown by what it does next, not by a while of
# waiting: the demo handles its input in order, so once the f sent after
# Alt+F4 has made the window fullscreen, Alt+F4 has been handled.
source "$(dirname "$0")/demo_session.bash"

for keys in q shift+q Escape; do
    demo_start
    xdotool key "$keys"
    demo_expect_clean_exit "$keys"
    echo "$keys: ended, status 0"
done

# A drawn frame unlike the first picture: the torus has turned.
# shellcheck disable=SC2317  # called by shot_until
spun() { unlike "$1" "$2" && frame_drawn "$1"; }

demo_start
if [[ -n $session_wm ]]; then
    xdotool key alt+F4
    demo_expect_clean_exit "alt+F4 under $session_wm"
    echo "alt+F4: $session_wm closed the window, status 0"
else
    first_frame "$session_dir/still.png" || exit 1
    xdotool key alt+F4 space
    if shot_until "$session_dir/spinning.png" spun 10 "$session_dir/still.png" && demo_running &&
        geometry 2 >/dev/null; then
        echo "alt+F4: still running, window still mapped, and the space after it taken"
    else
        fail "alt+F4: the space key after it did not start the torus spinning"
    fi
    xdotool key q
    demo_expect_clean_exit "q after alt+F4"
fi

exit $((failures > 0))
