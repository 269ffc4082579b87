#!/usr/bin/env bash
# The window events beyond keys and buttons, under Wine with real X input,
# bare and under openbox (TW_WM): the events example beside a second toolkit
# window (key_printer, "tarnwick keys"). The pointer leaves and enters the
# client area; the horizontal wheel and the side buttons (X buttons 6 to 9);
# a Shift held while the other window is clicked is released when the focus
# goes, and its real release, which the other window gets, reaches neither;
# the other window prints key positions and repeats, also on a French layout;
# a key pressed with the pointer outside the window (under openbox: without
# a window manager the X focus follows the pointer and the key goes nowhere)
# carries where the pointer is; a close request reaches the close callback.
# Every line the events example prints from its focusing click on must be
# exactly the one the input calls for, in order; each step waits for its
# line, with a deadline.
source "$TW_SOURCE/tests/e2e/demo_session.bash"

[[ $backend == WIN32 ]] || { fail "a Windows program's script: TW_BACKEND=$backend"; exit 1; }
events=${TW_BUILD:?}/examples/tarnwick-events.exe
keys=${TW_BUILD:?}/key_printer.exe
out=$session_dir/events.out
keys_out=$session_dir/keys.out
keys_pid=
layout_changed=
end_extra() {
    [[ -z $keys_pid ]] || { kill -KILL "$keys_pid" 2>/dev/null; wait "$keys_pid" 2>/dev/null; } || true
    [[ -z $layout_changed ]] || setxkbmap us
    session_end
}
trap end_extra EXIT

# mark: from here on, wait_line looks only at lines printed after now.
# wait_line FILE LINE [SECONDS]: until FILE has printed LINE since the mark
# (the C runtime ends lines with CR LF), or fails after SECONDS (default 10).
declare -A since
mark() { since[$out]=$(wc -l <"$out"); since[$keys_out]=$(wc -l <"$keys_out"); }
wait_line() {
    local file=$1 want=$2 limit=${3:-10} deadline
    deadline=$(($(date +%s%N) + limit * 1000000000))
    while :; do
        tail -n +$((${since[$file]:-0} + 1)) "$file" | tr -d '\r' | grep -qxF -- "$want" && return 0
        (($(date +%s%N) < deadline)) || { fail "no \"$want\" within ${limit}s in $(basename "$file")"; return 1; }
        sleep 0.05
    done
}
lines_of() { tr -d '\r' <"$1"; }

start_keys() {
    program_exec "$keys" </dev/null >"$keys_out" 2>"$session_dir/keys.err" &
    keys_pid=$!
    read -r KX KY KW KH < <("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "tarnwick keys" 60) ||
        { fail "no keys window"; exit 1; }
}

program_exec "$events" </dev/null >"$out" 2>"$session_dir/stderr" &
demo_pid=$!
read -r WX WY WW WH < <("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "tarnwick events" 60) ||
    { fail "no events window"; exit 1; }
start_keys
echo "events at $WX $WY ${WW}x$WH, keys at $KX $KY ${KW}x$KH"

at() { xdotool mousemove $((WX + $1)) $((WY + $2)); }
at_keys() { xdotool mousemove $((KX + $1)) $((KY + $2)); }
# A place on the screen over neither window: below both.
nowhere() { xdotool mousemove 5 $((WY + WH + 150)); }

# The keys window opened last and took the focus; a click gives it back.
mark
at 100 50
xdotool click 1
wait_line "$out" "button 0 0 100 50" || exit 1
wait_line "$out" "focus 1" 1 || exit 1
from=$(wc -l <"$out")
expected=()
step() { expected+=("$@"); }

# Leaving and entering.
mark
nowhere
wait_line "$out" "enter 0" || exit 1
mark
at 120 60
wait_line "$out" "hover 120 60" || exit 1
step "enter 0" "enter 1" "hover 120 60"

# The horizontal wheel (buttons 6 and 7: left and right) and the side
# buttons (8 back, 9 forward), at the pointer.
mark
at 150 80
xdotool click 6 click 7 click 8 click 9
wait_line "$out" "side button 4 0 150 80" || exit 1
step "hover 150 80" "hwheel -120 150 80" "hwheel 120 150 80"
step "side button 3 1 150 80" "side button 3 0 150 80" "side button 4 1 150 80" "side button 4 0 150 80"

# Shift held while the other window is clicked: released here when the
# focus goes, at the last key's place; its real release goes to the other
# window, which never saw it pressed and prints nothing for it.
mark
xdotool keydown shift
wait_line "$out" "key 16 150 80" || exit 1
mark
at_keys 100 50
wait_line "$out" "enter 0" 5 || exit 1
mark
# NOTE: openbox focuses no window on a click made with Shift held (its
# default bindings have none for it): the other window is activated as a
# task bar would, through the manager. Without one, Wine activates the
# window that is clicked.
if [[ -n $session_wm ]]; then
    xdotool windowactivate "$(xdotool search --name '^tarnwick keys$' | head -1)"
else
    xdotool click 1
fi
wait_line "$out" "focus 0" || exit 1
wait_line "$keys_out" "focus 1" || exit 1
xdotool keyup shift
step "key 16 150 80" "enter 0" "key up 16 150 80" "focus 0"

# Keys in the other window: their positions and a repeat.
mark
xdotool key a
wait_line "$keys_out" "key up 97 4 100 50" || exit 1
xdotool keydown q
wait_line "$keys_out" "key 113 20 1 100 50" || exit 1
xdotool keyup q
xdotool key Left KP_Enter ctrl+End
wait_line "$keys_out" "key up 65367 77 100 50" || exit 1

# Back to the events window.
mark
at 100 50
xdotool click 1
wait_line "$out" "button 0 0 100 50" || exit 1
step "enter 1" "hover 100 50" "focus 1" "button 0 1 100 50" "button 0 0 100 50"

# A key with the pointer outside the client area, where Wine no longer sees
# it: the pointer's place, not the last one seen inside.
if [[ -n $session_wm ]]; then
    mark
    at 500 400
    wait_line "$out" "enter 0" 5 || exit 1
    mark
    xdotool key a
    wait_line "$out" "key up 97 500 400" || exit 1
    step "enter 0" "key 97 500 400" "char U+0061" "key up 97 500 400"
    # (Not back to 100,50: Wine still holds that as the pointer's place and
    # would see no motion.)
    mark
    at 110 55
    wait_line "$out" "hover 110 55" || exit 1
    step "enter 1" "hover 110 55"
fi

# The close request: the close box's WM_CLOSE from another process bare,
# Alt+F4 through the window manager under openbox (which takes the F4 but
# lets the Alt through).
if [[ -n $session_wm ]]; then
    xdotool key alt+F4
    step "key 18 110 55" "close"
else
    window_close_title() {
        OUT=$session_dir/close.stdout ERR=$session_dir/close.stderr \
            "$TW_SOURCE/tools/wine-exec" "$TW_WINE_DIR" --timeout 30 "${TW_BUILD}/post_close.exe" Tarnwick "$1"
    }
    window_close_title "tarnwick events" || fail "post_close: $(cat "$session_dir/close.stderr")"
    step "close"
fi
demo_expect_clean_exit "the close request"

got=$(tail -n +$((from + 1)) "$out" | tr -d '\r')
want=$(printf '%s\n' "${expected[@]}")
if [[ $got != "$want" ]]; then
    fail "the events printed differ from the input sent:"
    diff <(echo "$want") <(echo "$got") >&2 || true
else
    echo "${#expected[@]} events printed as sent"
fi

# The keys window: 'a' and 'q' by their US positions (4 and 0x14 = 20), the
# held 'q' repeating with the same code, Left, keypad Enter (0x58 = 88) and
# the extended End (0x4D = 77) with Ctrl (0xE0 = 224). Repeats of q are
# counted apart: how many come depends on how long it was held.
keys_got=$(lines_of "$keys_out" | grep -v '^key 113 20 1 ' | grep -v '^focus')
keys_want=$(printf '%s\n' "key 97 4 0 100 50" "key up 97 4 100 50" "key 113 20 0 100 50" "key up 113 20 100 50" \
    "key 65361 80 0 100 50" "key up 65361 80 100 50" "key 13 88 0 100 50" "key up 13 88 100 50" \
    "key 17 224 0 100 50" "key 65367 77 0 100 50" "key up 17 224 100 50" "key up 65367 77 100 50")
if [[ $keys_got != "$keys_want" ]]; then
    fail "the keys window printed other key positions:"
    diff <(echo "$keys_want") <(echo "$keys_got") >&2 || true
fi
grep -q '^key 113 20 1 100 50' <(lines_of "$keys_out") || fail "no repeat of the held q"
grep -q '^key up 16' <(lines_of "$keys_out") && fail "the keys window heard a Shift release it never saw pressed"
at_keys 100 50
xdotool click 1
xdotool key Escape
for ((i = 0; i < 200; i++)); do kill -0 "$keys_pid" 2>/dev/null || break; sleep 0.05; done
wait "$keys_pid" 2>/dev/null || fail "the keys window did not end cleanly"
keys_pid=

# On a French layout (which Wine reads when the program starts) the key that
# types 'a' sits where the US layout has q: the same position, 20.
setxkbmap fr
layout_changed=1
start_keys
mark
at_keys 100 50
xdotool key a
wait_line "$keys_out" "key up 97 20 100 50" || exit 1
xdotool key Escape
for ((i = 0; i < 200; i++)); do kill -0 "$keys_pid" 2>/dev/null || break; sleep 0.05; done
keys_pid=
setxkbmap us
layout_changed=
exit $((failures > 0))
