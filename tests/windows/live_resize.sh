#!/usr/bin/env bash
# Live resize in Wine's virtual desktop, the environment where Windows'
# modal move and size loop really runs (FINDINGS.md section w): a
# title-bar drag held still for a second shows new frames between two
# screenshots when the program asked for live resize (live_spinner live,
# and the demo spinning), and the very same picture when it did not
# (live_spinner alone); a drag of the bottom-right corner gives the resize
# callback each size and a frame that fills each new client area, and the
# loop carries on after the release.
#
# NOTE: the virtual desktop's 1024x768 monitor sticks to the prefix's
# wineserver, so the script ends it (and every Windows process of the
# prefix) when it is done, before any plain run.
set -uo pipefail
: "${TW_WINE_DIR:?}" "${TW_BUILD:?}" "${TW_DEMO:?}"
# shellcheck disable=SC1091
source "$TW_WINE_DIR/env"
work=$(mktemp -d "$TW_WINE_DIR/live.XXXXXX")
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
finish() {
    wineserver -k >/dev/null 2>&1
    timeout 10 wineserver -w >/dev/null 2>&1
    exit "$status"
}
trap finish EXIT

# start PROGRAM ARGS...: in a virtual desktop, outputs in $work/NAME.out.
start() {
    local name
    name=$(basename "$1" .exe)
    wine explorer /desktop=tarnwick,1024x768 "$@" </dev/null >"$work/$name.out" 2>"$work/$name.err" &
}
# geometry TITLE [SECONDS]: "X Y W H" of the framed window once it exists.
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
close_window() { xdotool mousemove "$1" "$2" click 1 key Escape; sleep 1; }

# The frame Wine draws: 4 pixels around, the caption above the client area.
border=4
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
start "$spinner" live
d=$(held_title_drag "tarnwick live" live 400 300) && echo "live: $d pixels differ"
[[ ${d:-0} =~ ^[0-9]+$ && $d -gt 0 ]] || fail "live: the picture stood still during the drag ($d)"

# 3. A border drag: each step's size reaches the resize callback and a
# frame fills the new client area at once (no black band, one colour).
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
    grep -qx "size $cw $ch" < <(tr -d '\r' <"$work/live_spinner.out") || fail "border step $step: no resize to ${cw}x$ch"
done
xdotool mouseup 1; sleep 0.5
before=$(tr -d '\r' <"$work/live_spinner.out" | grep -c '^frame')
sleep 1
after=$(tr -d '\r' <"$work/live_spinner.out" | grep -c '^frame')
((after > before)) || fail "the loop stopped after the border drag"
close_window $((x + border + 10)) $((y + h + 60 - border - 10))

# 2. Not asked for: the platform's loop holds the picture still.
wineserver -k >/dev/null 2>&1; timeout 10 wineserver -w >/dev/null 2>&1
start "$spinner"
d=$(held_title_drag "tarnwick live" frozen 400 300) && echo "frozen: $d pixels differ"
[[ $d == 0 ]] || fail "frozen: the picture changed during the drag without live resize ($d)"
read -r x y w h < <(geometry "tarnwick live")
close_window $((x + border + 10)) $((y + h - border - 10))

# 4. The demo, spinning: its window is 1024x768 in a 1024x768 desktop, so
# it is dragged down and right by the caption.
wineserver -k >/dev/null 2>&1; timeout 10 wineserver -w >/dev/null 2>&1
start "$TW_DEMO"
read -r x y w h < <(geometry "tarnwick test") || fail "demo: no window"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1; sleep 0.3
xdotool key space
d=$(held_title_drag "tarnwick test" demo 1024 768) && echo "demo: $d pixels differ"
[[ ${d:-0} =~ ^[0-9]+$ && $d -gt 0 ]] || fail "demo: the scene stood still during the drag ($d)"

# 5. At rest after the drag: the animation stopped, 10 s without a tick of
# CPU or a wake-up of any of the demo's threads (the timer went with the
# drag).
xdotool key space
sleep 1
# The program's own command line starts with its path (explorer's and
# start.exe's name it further on), this build's: other builds' demos may be
# running beside it (a rest measured on one of them failed).
pid=
for candidate in $(pgrep -f '^[^ ]*tarnwick-demo[.]exe'); do
    if [[ $(tr "\0" " " </proc/"$candidate"/cmdline 2>/dev/null) == "$TW_DEMO"* ]]; then
        pid=$candidate
        break
    fi
done
# utime + stime, and the context switches, summed over the threads.
cpu() { for t in /proc/"$pid"/task/*/stat; do sed 's/.*) //' "$t"; done | awk '{s += $12 + $13} END {print s}'; }
wakeups() { cat /proc/"$pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s}'; }
if [[ -n $pid ]]; then
    echo "rest: measuring $(tr "\0" " " </proc/"$pid"/cmdline)"
    c0=$(cpu) w0=$(wakeups)
    sleep 10
    c1=$(cpu) w1=$(wakeups)
    echo "rest: $((c1 - c0)) ticks of CPU, $((w1 - w0)) wake-ups in 10 s"
    ((c1 == c0 && w1 == w0)) || fail "rest: the demo did not rest after the drag"
else
    fail "rest: no demo process"
fi
exit "$status"
