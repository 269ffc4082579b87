#!/usr/bin/env bash
# Under a window manager (the ".wm" in the name: it runs only with TW_WM
# set): a window maximised by the manager goes fullscreen on "f" and comes
# back maximised on the second "f", at the size it had maximised; then the
# manager's un-maximise gives back the placement it had before it was ever
# maximised, the 1024 x 768 client area where it started, and the picture of
# the start pixel for pixel.
source "$(dirname "$0")/demo_session.bash"

[[ -n $session_wm ]] || { fail "this script needs a window manager: run it with TW_WM=openbox"; exit 1; }

read -r screen_w screen_h < <(screen_size)
full="0 0 $screen_w $screen_h"

# Whether the manager holds the window maximised both ways, from the state
# it keeps on the window.
maximised() {
    local state
    state=$(xprop -id "$(window_id 2)" _NET_WM_STATE 2>/dev/null || true)
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

# Waits up to $2 seconds until maximised() is $1 (yes or no).
expect_maximised() {
    local want=$1 limit=${2:-10} i now
    for ((i = 0; i < limit * 10; i++)); do
        if maximised; then now=yes; else now=no; fi
        [[ $now == "$want" ]] && return 0
        sleep 0.1
    done
    fail "maximised: $now, expected $want (geometry $(geometry 2 || true))"
    return 1
}

# Openbox's default binding for maximising and un-maximising: a double click
# on the title bar, which lies just above the client area.
toggle_maximised() {
    local x y w
    read -r x y w _ < <(geometry 2)
    xdotool mousemove $((x + w / 2)) $((y - 8)) click --repeat 2 --delay 80 1
}

demo_start
expect_default_size || exit 1
start="$WX $WY $WW $WH"
first_frame "$session_dir/start.png" || exit 1
echo "start: $start"

toggle_maximised
expect_maximised yes || exit 1
# The manager settles the size after the state: the maximised geometry is
# the one that stops being the start's.
for ((i = 0; i < 100; i++)); do
    maxed=$(geometry 2)
    [[ $maxed != "$start" ]] && break
    sleep 0.1
done
read -r _ _ mw mh <<<"$maxed"
((mw > WW && mh > WH)) || { fail "maximised to $maxed from $start"; exit 1; }
echo "maximised: $maxed"

xdotool key f
expect_geometry "$full" && echo "f: fullscreen $(geometry 2)"
xdotool key f
expect_geometry "$maxed" && echo "f again: back to $(geometry 2)"
expect_maximised yes 3 && echo "f again: maximised"

toggle_maximised
expect_maximised no || true
expect_geometry "$start" && echo "un-maximised: back to $start"
shot_back_to "$session_dir/back.png" "$session_dir/start.png" && echo "un-maximised: the start picture"

xdotool key q
demo_expect_clean_exit "q after the round trip"
exit $((failures > 0))
