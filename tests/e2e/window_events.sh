#!/usr/bin/env bash
# The events example with real X input for the window's and the pointer's
# newer events: the pointer entering and leaving the client area, the
# horizontal wheel, the side buttons (X buttons 8 and 9), the keyboard focus
# going to another window with a key held (its release comes at that moment,
# and its real release, made over there, never) and coming back, and a close
# request that the example's close callback takes and ends the program with. Each step waits for its lines with a deadline; at the
# end every line printed after the start must be the one the input calls
# for, in order.
source "$(dirname "$0")/demo_session.bash"

case $backend in
WIN32) events=${TW_BUILD:?}/examples/tarnwick-events.exe ;;
X11) events=${TW_BUILD:?}/examples/tarnwick-events ;;
esac
title="tarnwick events"
out=$session_dir/stdout

# Off the window's place before it opens, so that the first entering is
# the one this script makes.
xdotool mousemove 5 5
program_exec "$events" </dev/null >"$out" 2>"$session_dir/stderr" &
demo_pid=$!
if ! read -r WX WY WW WH < <("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "$title" 60); then
    fail "no window"
    exit 1
fi
at() { xdotool mousemove $((WX + $1)) $((WY + $2)); }

# Another client's window to take the focus: xmessage, away from the
# example's window, started now so that its map and its own focus are over
# before the steps start.
xmessage -geometry +900+700 -title "tarnwick other" "other" >/dev/null 2>&1 &
other_pid=$!
other=
for ((i = 0; i < 100; i++)); do
    other=$(xdotool search --name '^tarnwick other$' 2>/dev/null | head -1 || true)
    [[ -n $other ]] && break
    sleep 0.1
done
[[ -n $other ]] || { fail "no xmessage window"; exit 1; }
xid=$(xdotool search --name "^$title\$" | head -1)

# focus_on ID: the keyboard focus to that window, by asking the window
# manager under one, by setting it without one.
focus_on() {
    if [[ -n $session_wm ]]; then xdotool windowactivate --sync "$1"; else xdotool windowfocus --sync "$1"; fi
}
focus_on "$xid"

# Waits up to 10 s until the example has printed at least $1 lines since
# the start of the steps.
printed() { tail -n +$((skip + 1)) "$out" | tr -d '\r'; }
wait_lines() {
    local deadline=$(($(date +%s) + 10))
    while (($(printed | wc -l) < $1)); do
        (($(date +%s) < deadline)) || { fail "fewer than $1 lines after 10 s"; return 1; }
        sleep 0.05
    done
}
expected=()
# step LINE...: after the input just sent, these lines are owed.
step() {
    expected+=("$@")
    wait_lines ${#expected[@]}
}

# Whatever the window printed before the steps (its showing, its size, the
# focus given at its opening) is not compared; the focus must be there.
for ((i = 0; i < 100; i++)); do grep -q '^focus 1' "$out" && break; sleep 0.1; done
grep -q '^focus 1' "$out" || fail "the window never had the focus"
skip=$(wc -l <"$out")

at 100 50
step "enter 1" "hover 100 50"
xdotool click 6 click 7
step "hwheel -120 100 50" "hwheel 120 100 50"
xdotool click 8 click 9
step "side button 3 1 100 50" "side button 3 0 100 50" "side button 4 1 100 50" "side button 4 0 100 50"
at -30 50
step "enter 0"
at 60 70
step "enter 1" "hover 60 70"

xdotool keydown shift
step "key 16 60 70"
focus_on "$other"
step "key up 16 60 70" "focus 0"
xdotool keyup shift
focus_on "$xid"
step "focus 1"

case $backend in
WIN32)
    OUT=$session_dir/close.stdout ERR=$session_dir/close.stderr \
        "$TW_SOURCE/tools/wine-exec" "$TW_WINE_DIR" --timeout 30 "${TW_BUILD}/post_close.exe" Tarnwick "$title" ||
        fail "post_close: $(cat "$session_dir/close.stderr")"
    ;;
X11) "${TW_BUILD}/x11-close" "$title" || fail "x11-close failed" ;;
esac
step "close"
demo_expect_clean_exit "the close request"
kill "$other_pid" 2>/dev/null || true
wait "$other_pid" 2>/dev/null || true

got=$(printed)
want=$(printf '%s\n' "${expected[@]}")
if [[ $got != "$want" ]]; then
    fail "the printed events differ from the input sent:"
    diff <(echo "$want") <(echo "$got") >&2 || true
else
    echo "${#expected[@]} events printed as sent"
fi
exit $((failures > 0))
