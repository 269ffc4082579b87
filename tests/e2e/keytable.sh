#!/usr/bin/env bash
# The key table (tests/e2e/keytable.txt) played with real input on the
# events example, layout by layout: every row's keys are pressed, then
# Pause as a sentinel, and the lines the example printed up to the
# sentinel's must be the row's, line for line. The layout is set before
# the program starts, since Wine reads the keymap once at its start (a
# layout switched under it keeps the old layout's codes: FINDINGS.md
# section t).
source "$(dirname "$0")/demo_session.bash"

case $backend in
WIN32) events=${TW_BUILD:?}/examples/tarnwick-events.exe ;;
X11) events=${TW_BUILD:?}/examples/tarnwick-events ;;
esac
title="tarnwick events"
table=$TW_SOURCE/tests/e2e/keytable.txt
out=$session_dir/stdout

# press SEQUENCE: "+K" press, "-K" release, "=K" both, for raw keycodes,
# through the server as a keyboard's (XTest).
press() {
    python3 - "$@" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
t = ctypes.cdll.LoadLibrary("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
d = x.XOpenDisplay(None)
for token in " ".join(sys.argv[1:]).split():
    code = int(token[1:])
    if token[0] in "+=":
        t.XTestFakeKeyEvent(d, code, 1, 0)
    if token[0] in "-=":
        t.XTestFakeKeyEvent(d, code, 0, 0)
x.XSync(d, 0)
PY
}

# Waits up to 10 s until the example printed, after line $1, the sentinel's
# release; prints the lines between, without carriage returns (the Windows
# C runtime's text mode) and without the sentinel's own.
until_sentinel() {
    local from=$1 i
    for ((i = 0; i < 100; i++)); do
        if tail -n +$((from + 1)) "$out" | tr -d '\r' | grep -q '^key up 19 '; then
            tail -n +$((from + 1)) "$out" | tr -d '\r' | sed '/^key 19 /,$d'
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Starts the example on the current layout and gives it the focus.
start_events() {
    : >"$out"
    program_exec "$events" -keys </dev/null >"$out" 2>"$session_dir/stderr" &
    demo_pid=$!
    read -r WX WY WW WH < <("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "$title" 60) || { fail "no window"; exit 1; }
    xdotool mousemove $((WX + 100)) $((WY + 50)) click 1
    # Focused once the sentinel comes through.
    local i
    for ((i = 0; i < 20; i++)); do
        press =127
        until_sentinel 0 >/dev/null && return 0
    done
    fail "the example never heard a key"
    exit 1
}

stop_events() {
    kill -KILL "$demo_pid" 2>/dev/null || true
    wait "$demo_pid" 2>/dev/null || true
    demo_pid=
}

rows=0
differences=0
layout=
while IFS= read -r row; do
    [[ -z $row || $row == \#* ]] && continue
    IFS='|' read -r what want wine why <<<"$row"
    read -r row_layout keys <<<"$what"
    want=$(sed 's/^ *//; s/ *$//' <<<"$want")
    wine=$(sed 's/^ *wine: *//; s/ *$//' <<<"$wine")
    if [[ $row_layout != "$layout" ]]; then
        [[ -z $layout ]] || stop_events
        layout=$row_layout
        setxkbmap "$layout"
        start_events
    fi
    if [[ $keys == bare:* ]]; then
        keys=${keys#bare: }
        if [[ -n $session_wm ]]; then
            echo "$layout $keys: the window manager's keys, played without one only"
            continue
        fi
    fi
    from=$(wc -l <"$out")
    case $keys in
    type\ *) xdotool type --delay 120 "${keys#type }" ;;
    *) press $keys ;;
    esac
    press =127
    got=$(until_sentinel "$from") || { fail "$layout $keys: the sentinel never came"; continue; }
    # Typed text: the characters only. Rows without a position code: the
    # lines without it.
    [[ $keys == type\ * ]] && got=$(grep '^char ' <<<"$got" || true)
    [[ $want == *p0x* ]] || got=$(sed 's/ p0x[0-9A-F]*//' <<<"$got")
    got=$(paste -sd';' <<<"$got" | sed 's/;/; /g')
    expected=$want
    if [[ $backend == WIN32 && -n $wine ]]; then
        expected=$wine
        differences=$((differences + 1))
    fi
    rows=$((rows + 1))
    if [[ $got != "$expected" ]]; then
        fail "$layout $keys:"
        echo "   got  $got" >&2
        echo "   want $expected" >&2
    fi
done <"$table"
stop_events
setxkbmap us
echo "$rows rows of the key table as expected ($differences of them Wine's own, as the table says)"
exit $((failures > 0))
