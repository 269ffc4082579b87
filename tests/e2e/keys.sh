#!/usr/bin/env bash
# The quitting keys end the demo with status 0 and nothing on standard error.
# Alt+F4 on the bare X server reaches the demo as the keys Alt and F4, from
# either build alike (the events example prints "key 18" and "special
# 65473" for it under Wine and natively), and the demo ignores them and
# goes on running; under a window manager it is the manager's close, which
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

demo_start
xdotool key alt+F4
if [[ -n $session_wm ]]; then
    demo_expect_clean_exit "alt+F4 under $session_wm"
    echo "alt+F4: $session_wm closed the window, status 0"
else
    read -r screen_w screen_h < <(screen_size)
    xdotool key f
    expect_geometry "0 0 $screen_w $screen_h" && echo "alt+F4: still running, the f after it went fullscreen"
    xdotool key q
    demo_expect_clean_exit "q after alt+F4"
fi

exit $((failures > 0))
