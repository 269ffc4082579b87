#!/usr/bin/env bash
# The events example with real X input: arrows and F-keys with and without
# Shift and their releases, letters with their characters, hover, the
# wheel, typed non-ASCII text (Latin, Cyrillic, Greek and one character
# beyond the BMP), a drag, and minimise and restore. Every line the example
# prints after the focusing click must be exactly the one the input calls
# for, in order.
source "$(dirname "$0")/demo_session.bash"

case $backend in
WIN32) events=${TW_BUILD:?}/examples/tarnwick-events.exe ;;
X11 | WAYLAND) events=${TW_BUILD:?}/examples/tarnwick-events ;;
esac
title="tarnwick events"
out=$session_dir/stdout
program_exec "$events" </dev/null >"$out" 2>"$session_dir/stderr" &
demo_pid=$!
if ! read -r WX WY WW WH < <("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "$title" 60); then
    fail "no window"
    exit 1
fi
[[ $WW == 400 && $WH == 300 ]] || fail "client area ${WW}x${WH}, expected 400x300"

# at X Y: the pointer to client point (X, Y).
at() { xdotool mousemove $((WX + $1)) $((WY + $2)); }

# The lines printed after the focusing click, without the spare key's (see
# the NOTE at the end). The C runtime's text mode ends each line with CR LF.
printed() { tail -n +$((skip + 1)) "$out" | tr -d '\r' | grep -Ev '^(key( up)? 223 |focus |enter )' || true; }

# What the input calls for, step by step: expect LINE... adds the lines that
# the input just sent must give, and waits (at most 10 s) until as many
# lines have been printed as called for so far, so that the next input
# follows what this one did. Whether they are the right lines is judged at
# the end, all together; one that never comes ends the script there.
expected=()
expect() {
    expected+=("$@")
    local deadline=$(($(date +%s%N) + 10000000000))
    while (($(printed | wc -l) < ${#expected[@]})); do
        if (($(date +%s%N) >= deadline)); then
            fail "waited 10 s for: $*"
            compare_printed
            exit 1
        fi
        sleep 0.05
    done
}
compare_printed() {
    local got want
    got=$(printed)
    want=$(printf '%s\n' "${expected[@]}")
    if [[ $got != "$want" ]]; then
        fail "the printed events differ from the input sent:"
        diff <(echo "$want") <(echo "$got") >&2 || true
        return 1
    fi
}

# Focus follows the pointer without a window manager: point and click first.
# Whatever the window printed up to the click's release (its showing, its
# first size, a hover where the pointer happened to be) is not compared.
at 100 50
xdotool click 1
skip=0
for ((i = 0; i < 100; i++)); do
    skip=$(tr -d '\r' <"$out" | grep -n -m1 -x 'button 0 0 100 50' | cut -d: -f1 || true)
    [[ -n $skip ]] && break
    sleep 0.1
done
[[ -n $skip ]] || { fail "the focusing click was not printed within 10 s"; exit 1; }

# Minimising and restoring. Under Wine: as a window manager would, by the
# WM_STATE property of the window, which Wine watches (FINDINGS.md section
# o); Wine ignores the first change out of the withdrawn state, so Normal
# comes first. The native window: under a window manager, by asking it
# (the iconify request of the conventions, and activation to restore);
# without one the script does what a manager does on its own, sets
# WM_STATE and unmaps the window, then sets it back and maps it. On Wayland
# nothing tells a client that it was minimised; what the compositor does
# tell is that its surface left every output, as when sway moves the window
# wholly off the screen, and that it entered one again when moved back.
wm_state() {
    python3 - "$1" "$2" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                              ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
atom = x.XInternAtom(d, b"WM_STATE", 0)
data = (ctypes.c_long * 2)(int(sys.argv[2]), 0)  # state, icon window
x.XChangeProperty(d, int(sys.argv[1]), atom, atom, 32, 0, data, 2)
x.XFlush(d)
x.XCloseDisplay(d)
PY
}
[[ $backend == WAYLAND ]] || xid=$(xdotool search --name "^$title\$" | head -1)
sway_move() { timeout 5 swaymsg "[title=\"^$title\$\"] move position $1 $2" >/dev/null; }

# The lines are the Windows build's, and the native build owes the same.
# Key codes: Left 0xFF51, F1 0xFFBE, F10 0xFFC7, F12 0xFFC9, Shift 16.
# Minimising and restoring report the client area as 0 x 0 and then as it
# was, on both backends; Esc, whose key callback quits, types no character
# after it (on Windows its WM_CHAR is a later message that the finished loop
# never retrieves, and the X11 backend holds the text back once quit is set).
# In Wine's virtual desktop Wine draws the frame and is the window manager:
# the caption's minimise button (45 pixels left of the client area's right
# edge, 11 above its top) makes the window a 160x24 title at the desktop's
# bottom-left corner, and a double click on that title brings it back
# (FINDINGS.md section w).
minimise() {
    if [[ -n ${TW_VIRTUAL_DESKTOP:-} ]]; then
        xdotool mousemove $((WX + WW - 45)) $((WY - 11)) click 1
        return
    fi
    case $backend/$session_wm in
    WIN32/*) wm_state "$xid" 3 ;;
    X11/) wm_state "$xid" 3 && xdotool windowunmap "$xid" ;;
    X11/*) xdotool windowminimize "$xid" ;;
    WAYLAND/) sway_move 3000 3000 ;;
    esac
}
restore() {
    if [[ -n ${TW_VIRTUAL_DESKTOP:-} ]]; then
        xdotool mousemove 60 $((${TW_VIRTUAL_DESKTOP#*x} - 12)) click --repeat 2 --delay 80 1
        return
    fi
    case $backend/$session_wm in
    WIN32/*) wm_state "$xid" 1 ;;
    X11/) wm_state "$xid" 1 && xdotool windowmap "$xid" ;;
    X11/*) xdotool windowactivate "$xid" ;;
    WAYLAND/) sway_move "$WX" "$WY" ;;
    esac
}
# Waits (at most 10 s) until the window is back where it was, shown.
back_in_place() {
    local i got=
    for ((i = 0; i < 100; i++)); do
        got=$("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "$title" 1 2>/dev/null || true)
        [[ $got == "$WX $WY $WW $WH" ]] && return 0
        sleep 0.1
    done
    fail "the window was not back at $WX $WY $WW $WH within 10 s (${got:-not shown})"
}
# Wine's first change out of the withdrawn state, which it ignores, made
# before any input: the lines that input gives say that Wine has read the
# property's change, since it reads its window's events in order.
[[ $backend != WIN32 || -n ${TW_VIRTUAL_DESKTOP:-} ]] || wm_state "$xid" 1

xdotool key Left shift+Left F1 F10 shift+F12 a shift+a
expect "special 65361 100 50" "special up 65361 100 50" \
    "key 16 100 50" "special 65361 100 50" "key up 16 100 50" "special up 65361 100 50" \
    "special 65470 100 50" "special up 65470 100 50" \
    "special 65479 100 50" "special up 65479 100 50" \
    "key 16 100 50" "special 65481 100 50" "key up 16 100 50" "special up 65481 100 50" \
    "key 97 100 50" "char U+0061" "key up 97 100 50" \
    "key 16 100 50" "key 97 100 50" "char U+0041" "key up 16 100 50" "key up 97 100 50"
at 150 80
expect "hover 150 80"
xdotool click 4 click 5
expect "wheel 120 150 80" "wheel -120 150 80"
xdotool type --delay 150 'é'
expect "char U+00E9"
xdotool type --delay 150 'жλ😀'
expect "char U+0436" "char U+03BB" "char U+1F600"
xdotool mousedown 3
expect "button 2 1 150 80"
at 170 90
expect "drag 170 90"
xdotool mouseup 3
expect "button 2 0 170 90"
minimise
expect "resize 0 0" "visibility 0"
restore
expect "resize 400 300" "visibility 1"
# The pointer is moved into the window once it is back in place: a window
# manager may still be moving it back from the icon after the window's own
# map (openbox does: xwininfo right after "visibility 1" has shown it at
# (166,154), (164,147), (174,196) on its way back to (160,128)).
back_in_place
at 60 70
expect "hover 60 70"
xdotool key Escape
expect "key 27 60 70"
demo_expect_clean_exit "Escape"

# NOTE: xdotool types a character missing from the keymap on a spare key,
# which Wine reports as virtual key 0xDF (223) and, once the keymap changes
# again, without its release (FINDINGS.md section o). Those key lines say
# nothing about the text and are left out; the characters are compared.
# (Natively the spare key has no place on the keyboard, so it is 223 as
# well, with its release: tests/x11/keys_test.cpp.)
# The focus and the pointer's entering and leaving that minimising and
# restoring bring differ by backend and window manager; window_events.sh
# tests those events, and they are left out here.
compare_printed && echo "${#expected[@]} events printed as sent"
exit $((failures > 0))
