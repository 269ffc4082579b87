#!/usr/bin/env bash
# Live resize in Wine's virtual desktop, the environment where Windows'
# modal move and size loop really runs (FINDINGS.md section w), on a prefix
# of wine-up --virtual-desktop:
#
#   1. a title-bar drag held still for a second shows new frames between two
#      screenshots when the program asked for live resize (live_spinner
#      live), and a drag of the bottom-right corner gives the resize
#      callback each size and a frame that fills each new client area; the
#      loop carries on after the release;
#   2. the very same picture when it did not ask (live_spinner alone);
#   3. the demo, spinning: a border drag shows the scene drawn at each
#      step's size (the lit floor out to the new client area's bottom
#      corners, the black sky along its top), the scene goes on turning
#      after the release and during a held title-bar drag, and once the
#      drags are over and the torus has stopped the demo rests: 0 wake-ups
#      and 0 ms of CPU in 10 s, measured as bench/run measures rest;
#   4. idle quitting while the title-bar drag is held: the quitting step's
#      own frame and no callback after it, the platform's loop runs on until
#      the release, and twRun returns after it; idle destroying the window:
#      Wine ends the loop with the window, twRun returns while the button is
#      still down, and no callback runs after the destroy.
set -uo pipefail
: "${TW_WINE_DIR:?}" "${TW_BUILD:?}" "${TW_DEMO:?}"
# shellcheck disable=SC1091
source "$TW_WINE_DIR/env"
work=$(mktemp -d "$TW_WINE_DIR/live.XXXXXX")
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
[[ -n ${TW_VIRTUAL_DESKTOP:-} ]] || { fail "$TW_WINE_DIR is no prefix of wine-up --virtual-desktop"; exit 1; }
pids=()
finish() {
    local pid
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
    xdotool mouseup 1 2>/dev/null
    ((status == 0)) && rm -rf "$work"
    exit "$status"
}
trap finish EXIT
xdotool() { timeout 10 xdotool "$@"; }

# start NAME PROGRAM ARGS...: outputs in $work/NAME.out and .err; the
# program's process in $pid (`wine` execs into it).
start() {
    local name=$1
    shift
    wine "$@" </dev/null >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    pids+=("$pid")
}
printed() { tr -d '\r' <"$work/$1.out"; }
# ended PID SECONDS: whether the process has ended within that time (a
# child of this script stays a zombie until it is waited for).
gone() { [[ ! -e /proc/$1/stat || $(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) == Z ]]; }
ended() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        gone "$1" && return 0
        sleep 0.1
    done
    return 1
}
# geometry TITLE [SECONDS]: "X Y W H" of the framed window once it exists
# (the X window Wine names after the title, its frame included).
geometry() {
    local title=$1 limit=${2:-60} deadline line
    deadline=$(($(date +%s) + limit))
    while (($(date +%s) < deadline)); do
        line=$(timeout 5 xwininfo -root -tree 2>/dev/null | grep -F "\"$title\": (" | head -1)
        if [[ $line =~ \ ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)\ \ \+ ]]; then
            echo "${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
            return 0
        fi
        sleep 0.2
    done
    return 1
}
# wait_geometry TITLE "X Y W H": until the window has it, 10 s at most.
wait_geometry() {
    local i
    for ((i = 0; i < 50; i++)); do
        [[ $(geometry "$1" 5) == "$2" ]] && return 0
        sleep 0.2
    done
    return 1
}
shot() { timeout 10 import -window root -crop "$3x$4+$1+$2" +repage "$5"; }
# compare's status says whether they differ; the count is what is wanted.
differing() { { compare -metric AE "$1" "$2" null: 2>&1 || true; } | cut -d' ' -f1; }
close_window() { xdotool mousemove "$1" "$2" click 1 key Escape; }

# The frame Wine draws: 4 pixels around, a 19-pixel caption above the
# client area.
border=4 caption=19
# held_title_drag TITLE NAME CLIENT_W CLIENT_H: drags the caption by
# (20, 10) and holds it still; screenshots of the client area's top-left
# (600x500 at most) 1 s apart in $work/NAME-a.png and NAME-b.png; prints
# how many pixels differ.
held_title_drag() {
    local title=$1 name=$2 full_w=$3 full_h=$4 x y w h
    read -r x y w h < <(geometry "$title") || { fail "$name: no window"; return 1; }
    sleep 2  # the first frames, and the scene's start
    xdotool mousemove $((x + w / 2)) $((y + 10)); sleep 0.3
    xdotool mousedown 1; sleep 0.2
    xdotool mousemove $((x + w / 2 + 10)) $((y + 15)); sleep 0.3
    xdotool mousemove $((x + w / 2 + 20)) $((y + 20)); sleep 0.5
    wait_geometry "$title" "$((x + 20)) $((y + 10)) $w $h" || fail "$name: the drag did not move the window"
    local cx=$((x + 20 + border)) cy=$((y + 10 + h - border - full_h))
    local sw=$((full_w < 600 ? full_w : 600)) sh=$((full_h < 500 ? full_h : 500))
    shot "$cx" "$cy" "$sw" "$sh" "$work/$name-a.png"
    sleep 1
    shot "$cx" "$cy" "$sw" "$sh" "$work/$name-b.png"
    xdotool mouseup 1; sleep 0.5
    differing "$work/$name-a.png" "$work/$name-b.png"
}

spinner=$TW_BUILD/live_spinner.exe

# 1. Asked for: new frames while the drag is held still.
start live "$spinner" live
d=$(held_title_drag "tarnwick live" live 400 300) && echo "live: $d pixels differ"
[[ ${d:-0} =~ ^[0-9]+$ && $d -gt 0 ]] || fail "live: the picture stood still during the drag ($d)"

# A border drag: each step's size reaches the resize callback and a frame
# fills the new client area at once (no black band, one colour).
read -r x y w h < <(geometry "tarnwick live")
xdotool mousemove $((x + w - 2)) $((y + h - 2)); sleep 0.3
xdotool mousedown 1; sleep 0.2
cw=400 ch=300
for step in 1 2 3; do
    cw=$((cw + 30)) ch=$((ch + 20))
    xdotool mousemove $((x + w - 2 + 30 * step)) $((y + h - 2 + 20 * step))
    wait_geometry "tarnwick live" "$x $y $((w + 30 * step)) $((h + 20 * step))" ||
        { fail "border step $step: the window did not take the size"; continue; }
    sleep 0.3
    shot $((x + border)) $((y + h + 20 * step - border - ch)) "$cw" "$ch" "$work/size-$step.png"
    colours=$(convert "$work/size-$step.png" -unique-colors -format '%w' info:)
    black=$(convert "$work/size-$step.png" -fill white +opaque black -format '%[fx:mean<1]' info:)
    echo "border step $step: ${cw}x$ch, $colours colour(s), black $black"
    [[ $colours == 1 && $black == 0 ]] || fail "border step $step: the client area is not one frame at ${cw}x$ch"
    printed live | grep -qx "size $cw $ch" || fail "border step $step: no resize to ${cw}x$ch"
done
xdotool mouseup 1; sleep 0.5
before=$(printed live | grep -c '^frame')
sleep 1
after=$(printed live | grep -c '^frame')
((after > before)) || fail "the loop stopped after the border drag"
close_window $((x + border + 10)) $((y + h + 60 - border - 10))
ended "$pid" 10 || fail "live: still running after Esc"

# 2. Not asked for: the platform's loop holds the picture still.
start frozen "$spinner"
d=$(held_title_drag "tarnwick live" frozen 400 300) && echo "frozen: $d pixels differ"
[[ $d == 0 ]] || fail "frozen: the picture changed during the drag without live resize ($d)"
read -r x y w h < <(geometry "tarnwick live")
close_window $((x + border + 10)) $((y + h - border - 10))
ended "$pid" 10 || fail "frozen: still running after Esc"

# 3. The demo, spinning.
start demo "$TW_DEMO"
demo=$pid
read -r x y w h < <(geometry "tarnwick test") || fail "demo: no window"
cw=$((w - 2 * border)) ch=$((h - 2 * border - caption))
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1; sleep 0.3
xdotool key space
sleep 1

# floor_out_to_corners SHOT W H: the scene drawn at W x H shows the lit
# floor, one even shade, in 150x30 boxes at the very bottom-left and
# bottom-right corners of the client area, clear of every object, and the
# black sky along the top (150 of every 768 rows). A frame drawn at the old
# size leaves the new band at the right and bottom black or stale; a
# viewport the resize callback never set draws the scene into the old size
# at the bottom-left and leaves the band at the right black.
floor_out_to_corners() {
    local shot=$1 sw=$2 sh=$3 box
    for box in "150x30+0+$((sh - 30))" "150x30+$((sw - 150))+$((sh - 30))"; do
        [[ $(convert "$shot" -crop "$box" +repage -colorspace gray \
            -format '%[fx:minima > 0.25 && maxima < 0.95 && standard_deviation < 0.03]' info:) == 1 ]] || return 1
    done
    [[ $(convert "$shot" -crop "${sw}x$((sh * 150 / 768))+0+0" +repage -format '%[fx:maxima <= 0.02]' info:) == 1 ]]
}
shot $((x + border)) $((y + border + caption)) "$cw" "$ch" "$work/demo-start.png"
floor_out_to_corners "$work/demo-start.png" "$cw" "$ch" || fail "demo: the floor is not out to the corners at the start"
xdotool mousemove $((x + w - 2)) $((y + h - 2)); sleep 0.3
xdotool mousedown 1; sleep 0.2
for step in 1 2 3; do
    xdotool mousemove $((x + w - 2 + 20 * step)) $((y + h - 2 + 15 * step))
    wait_geometry "tarnwick test" "$x $y $((w + 20 * step)) $((h + 15 * step))" ||
        { fail "demo border step $step: the window did not take the size"; continue; }
    sleep 0.3
    sw=$((cw + 20 * step)) sh=$((ch + 15 * step))
    shot $((x + border)) $((y + border + caption)) "$sw" "$sh" "$work/demo-size-$step.png"
    if floor_out_to_corners "$work/demo-size-$step.png" "$sw" "$sh"; then
        echo "demo border step $step: the scene drawn at ${sw}x$sh"
    else
        fail "demo border step $step: the picture is not the scene drawn at ${sw}x$sh"
    fi
done
xdotool mouseup 1; sleep 0.5
read -r x y w h < <(geometry "tarnwick test")
cw=$((w - 2 * border)) ch=$((h - 2 * border - caption))
shot $((x + border)) $((y + border + caption)) "$cw" "$ch" "$work/demo-after-a.png"
sleep 0.5
shot $((x + border)) $((y + border + caption)) "$cw" "$ch" "$work/demo-after-b.png"
d=$(differing "$work/demo-after-a.png" "$work/demo-after-b.png")
echo "demo after the border drag: $d pixels differ in 0.5 s"
[[ $d =~ ^[0-9]+$ && $d -gt 0 ]] || fail "demo: the scene stood still after the border drag ($d)"

d=$(held_title_drag "tarnwick test" demo "$cw" "$ch") && echo "demo title drag: $d pixels differ"
[[ ${d:-0} =~ ^[0-9]+$ && $d -gt 0 ]] || fail "demo: the scene stood still during the drag ($d)"

# At rest after the drags, the torus stopped: the timer went with each drag,
# so no thread of the demo's process runs. CPU from the threads' schedstat
# (ns), wake-ups as their context switches, as bench/run's rest_cpu.
xdotool key space
sleep 1
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { printf "%d\n", s }'; }
if ! gone "$demo"; then
    c0=$(cpu_ns "$demo") s0=$(switches "$demo")
    sleep 10
    c1=$(cpu_ns "$demo") s1=$(switches "$demo")
    echo "demo at rest after the drags: $(awk -v a="$c0" -v b="$c1" 'BEGIN { printf "%.1f", (b - a) / 1e6 }') ms of CPU, $((s1 - s0)) wake-ups in 10 s"
    ((c1 == c0 && s1 == s0)) || fail "rest: the demo did not rest after the drags"
else
    fail "rest: the demo has ended"
fi
read -r x y w h < <(geometry "tarnwick test")
close_window $((x + w / 2)) $((y + h / 2))
ended "$demo" 10 || fail "demo: still running after Esc"

# 4. Idle ends the window's work while the title-bar drag is held.
# hold_title TITLE: the caption pressed and moved by (20, 10), held.
hold_title() {
    local x y w h
    read -r x y w h < <(geometry "$1") || { fail "$1: no window"; return 1; }
    sleep 1
    xdotool mousemove $((x + w / 2)) $((y + 10)); sleep 0.3
    xdotool mousedown 1; sleep 0.2
    xdotool mousemove $((x + w / 2 + 10)) $((y + 15)); sleep 0.3
    xdotool mousemove $((x + w / 2 + 20)) $((y + 20))
}
# line_within NAME LINE SECONDS: whether the program has printed the line.
line_within() {
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        printed "$1" | grep -qx "$2" && return 0
        sleep 0.1
    done
    return 1
}
after_mark() { printed "$1" | awk -v mark="$2" 'seen { print } $0 == mark { seen = 1 }' | tr '\n' '|'; }

start quit "$spinner" live quit
hold_title "tarnwick live"
line_within quit quit 5 || fail "quit: idle never saw the window moved"
sleep 1
if ! gone "$pid"; then
    # The quitting step draws the frame idle asked for, as any pass does.
    [[ $(after_mark quit quit) == "late draw|" ]] ||
        fail "quit: during the held drag after the quit: $(after_mark quit quit)"
else
    fail "quit: the program ended while the drag was held"
fi
xdotool mouseup 1
if ended "$pid" 10; then
    wait "$pid"
    s=$?  # (not in a subshell, which has no children to wait for)
    echo "quit: held 1 s after it, then released: $(after_mark quit quit) status $s"
    [[ $(after_mark quit quit) == "late draw|returned|" && $s == 0 ]] || fail "quit: after the release"
else
    fail "quit: twRun did not return after the release"
fi

start destroy "$spinner" live destroy
hold_title "tarnwick live"
line_within destroy destroy 5 || fail "destroy: idle never saw the window moved"
if ended "$pid" 5; then
    wait "$pid"
    s=$?  # (not in a subshell, which has no children to wait for)
    echo "destroy: ended with the button still down: $(after_mark destroy destroy) status $s"
    [[ $(after_mark destroy destroy) == "returned|" && $s == 0 ]] || fail "destroy: after the destroy"
else
    fail "destroy: twRun did not return while the drag was held"
fi
xdotool mouseup 1
for name in live frozen demo quit destroy; do
    [[ ! -s $work/$name.err ]] || fail "$name: standard error: $(head -c 300 "$work/$name.err")"
done
exit "$status"
