#!/usr/bin/env bash
# The torus's spin on the real platform, switched by the space key. At rest
# the picture stands still and the program sleeps in its message wait, using
# next to no CPU; spinning, frames a moment apart differ only where the torus
# turns; stopped again, the torus is back in its rest pose and the program
# sleeps again. Prints the CPU time at rest and while spinning.
source "$(dirname "$0")/demo_session.bash"

# At rest a program that waits for messages takes a tick or two now and then;
# one that keeps drawing takes all of a core (five seconds in five).
rest_limit_ms=250

shot() { client_shot "$session_dir/$1.png"; }
differing() { pixels_differ "$session_dir/$1.png" "$session_dir/$2.png"; }
# The box around the pixels in which two screenshots differ, as WxH+X+Y.
difference_box() {
    convert "$session_dir/$1.png" "$session_dir/$2.png" -compose difference -composite -threshold 0 -format '%@' info:
}

demo_start
expect_default_size || exit 1
# The first frame, settled.
first_frame "$session_dir/still.png" || exit 1

# At rest: five seconds without a change or a frame's worth of work.
rest_check() {
    local name=$1 before after used
    shot "$name-a"
    before=$(demo_cpu_ms)
    sleep 5
    after=$(demo_cpu_ms)
    shot "$name-b"
    used=$((after - before))
    echo "animation: $name: $used ms of CPU time in 5 s"
    [[ $(differing "$name-a" "$name-b") == 0 ]] || fail "$name: the picture changed"
    ((used <= rest_limit_ms)) || fail "$name: $used ms of CPU time in 5 s (at most $rest_limit_ms)"
    return 0
}
rest_check rest

# Spinning. The torus (outer radius 1.3) at the origin, 8 units from the eye,
# with a vertical half-field of tan = 0.4663 over 384 pixels, covers at most
# 1.3 / sqrt(8^2 - 1.3^2) * 384 / 0.4663 = 136 pixels around the centre of
# the client area; anything changing outside that circle's box is wrong.
xdotool key space
shot_changed_from "$session_dir/spin-a.png" "$session_dir/still.png" || exit 1
sleep 0.25
shot spin-b
changed=$(differing spin-a spin-b)
((changed > 0)) || { fail "spinning: two frames 0.25 s apart are identical"; exit 1; }
box=$(difference_box spin-a spin-b)
IFS='x+' read -r bw bh bx by <<<"$box"
((bx >= 512 - 140 && by >= 384 - 140 && bx + bw <= 512 + 140 && by + bh <= 384 + 140)) ||
    fail "spinning: pixels changed in $box, outside the torus's box 280x280+372+244"
echo "animation: spinning: $changed pixels changed within $box"

before=$(demo_cpu_ms)
sleep 3
after=$(demo_cpu_ms)
echo "animation: spinning: $(((after - before) / 3)) ms of CPU time per second (all threads)"

# Stopped: the torus back at rest, exactly the first picture, and asleep.
xdotool key space
shot_back_to "$session_dir/stopped.png" "$session_dir/still.png" || fail "stopped: the torus is not back in its rest pose"
rest_check "stopped"

xdotool key q
demo_expect_clean_exit "q"
exit $((failures > 0))
