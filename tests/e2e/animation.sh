#!/usr/bin/env bash
# The torus's spin on the real platform, switched by the space key. At rest
# the picture stands still and the program sleeps in its message wait, using
# next to no CPU; spinning, frames a moment apart differ only where the torus
# turns; stopped again, the torus is back in its rest pose and the program
# sleeps again. Prints the CPU time at rest and while spinning.
set -euo pipefail
: "${TW_WINE_DIR:?}" "${TW_DEMO:?}" "${TW_SOURCE:?}"
# shellcheck disable=SC1091
source "$TW_WINE_DIR/env"

# At rest a program that waits for messages takes a tick or two now and then;
# one that keeps drawing takes all of a core (five seconds in five).
rest_limit_ms=250

work=$(mktemp -d "${TMPDIR:-/tmp}/tw-e2e-animation.XXXXXX")
wine "$TW_DEMO" </dev/null >"$work/stdout" 2>"$work/stderr" &
pid=$!  # wine replaces itself with the Windows process
trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT

fail() {
    echo "animation: $*" >&2
    echo "animation: screenshots and outputs kept in $work" >&2
    exit 1
}

geometry=$("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "tarnwick test" 60) || fail "no window"
read -r x y w h <<<"$geometry"
[[ $w == 1024 && $h == 768 ]] || fail "client area ${w}x${h}, not 1024x768"

shot() { import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/$1.png"; }
differing() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }
# The box around the pixels in which two screenshots differ, as WxH+X+Y.
difference_box() {
    convert "$work/$1.png" "$work/$2.png" -compose difference -composite -threshold 0 -format '%@' info:
}
# utime + stime of the program, all its threads, in milliseconds.
cpu_ms() {
    local ticks
    ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    echo $((ticks * 1000 / $(getconf CLK_TCK)))
}

# The first frame, settled.
for ((i = 0; ; i++)); do
    ((i < 100)) || fail "nothing was drawn, or the picture never stood still"
    sleep 0.2
    shot still
    [[ -f $work/previous.png && $(differing still previous) == 0 ]] &&
        [[ $(convert "$work/still.png" -format '%[fx:mean > 0.01]' info:) == 1 ]] && break
    mv "$work/still.png" "$work/previous.png"
done

# Keyboard focus follows the pointer: point at the floor and click there.
xdotool mousemove $((x + 60)) $((y + 700)) click 1
sleep 0.5

# At rest: five seconds without a change or a frame's worth of work.
rest_check() {
    local name=$1 before after used
    shot "$name-a"
    before=$(cpu_ms)
    sleep 5
    after=$(cpu_ms)
    shot "$name-b"
    used=$((after - before))
    echo "animation: $name: $used ms of CPU time in 5 s"
    [[ $(differing "$name-a" "$name-b") == 0 ]] || fail "$name: the picture changed"
    ((used <= rest_limit_ms)) || fail "$name: $used ms of CPU time in 5 s (at most $rest_limit_ms)"
}
rest_check rest

# Spinning. The torus (outer radius 1.3) at the origin, 8 units from the eye,
# with a vertical half-field of tan = 0.4663 over 384 pixels, covers at most
# 1.3 / sqrt(8^2 - 1.3^2) * 384 / 0.4663 = 136 pixels around the centre of
# the client area; anything changing outside that circle's box is wrong.
xdotool key space
sleep 0.5
shot spin-a
sleep 0.25
shot spin-b
changed=$(differing spin-a spin-b)
((changed > 0)) || fail "spinning: two frames 0.25 s apart are identical"
box=$(difference_box spin-a spin-b)
IFS='x+' read -r bw bh bx by <<<"$box"
((bx >= 512 - 140 && by >= 384 - 140 && bx + bw <= 512 + 140 && by + bh <= 384 + 140)) ||
    fail "spinning: pixels changed in $box, outside the torus's box 280x280+372+244"
echo "animation: spinning: $changed pixels changed within $box"

before=$(cpu_ms)
sleep 3
after=$(cpu_ms)
echo "animation: spinning: $(((after - before) / 3)) ms of CPU time per second (all threads)"

# Stopped: the torus back at rest, exactly the first picture, and asleep.
xdotool key space
sleep 1
rest_check "stopped"
[[ $(differing still "stopped-a") == 0 ]] || fail "stopped: the torus is not back in its rest pose"

xdotool key q
status=0
wait "$pid" || status=$?
trap - EXIT
((status == 0)) || fail "exit status $status after q"
[[ ! -s $work/stderr ]] || fail "stderr: $(cat "$work/stderr")"
rm -rf "$work"
