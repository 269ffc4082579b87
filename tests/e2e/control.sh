#!/usr/bin/env bash
# The window and pointer controls with real input, through the controls
# probe (tests/e2e/probe): a captured pointer's relative motion; a drag past
# the window's right edge with and without drag capture; a title read back
# from the X window's properties; a hidden window absent from the screen
# until it is shown; a key held and released as twKeyHeld reports it; a
# move; and the size rules while the user sizes the window: under openbox by
# its Alt+right-button drag, under Wine without a window manager by the
# platform's own sizing loop (WM_SYSCOMMAND SC_SIZE, then the pointer),
# natively without one not at all (no one sizes a window there but the
# program, and twResizeWindow is held to the rules in the core's tests).
source "$(dirname "$0")/demo_session.bash"

case $backend in
WIN32) probe=${TW_BUILD:?}/control_probe.exe ;;
X11) probe=${TW_BUILD:?}/control_probe ;;
esac
title="tarnwick control"
out=$session_dir/probe.out

# probe_start ARGS...: the probe, its window found ("X Y W H" in WX..WH)
# unless it opens hidden, and the pointer clicked into it for the focus.
probe_start() {
    if [[ -n $demo_pid ]] && kill -0 "$demo_pid" 2>/dev/null; then  # one that did not quit
        kill -KILL "$demo_pid"
        wait "$demo_pid" 2>/dev/null || true
    fi
    program_exec "$probe" "$@" </dev/null >"$out" 2>"$session_dir/stderr" &
    demo_pid=$!
    [[ " $* " == *" hidden "* ]] && return 0
    local name=$title
    [[ " $* " == *" title-utf8 "* ]] && name="Zürich жλ 😀"
    probe_found "$name" || return 1
    xdotool mousemove $((WX + 200)) $((WY + 150)) click 1
    expect_line "ready .*" 20 || return 1
    if [[ -n $session_wm ]]; then wm_active "$name" || return 1; fi
}

# The window by its title ($1, the probe's own by default).
probe_found() {
    read -r WX WY WW WH < <("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "${1:-$title}" 60) && return 0
    fail "no window \"${1:-$title}\""
    return 1
}

wm_active() {
    local id active i
    id=$("$TW_SOURCE/tools/wine-window" --id "$TW_WINE_DIR" "${1:-$title}" 2 | cut -d' ' -f1)
    for ((i = 0; i < 100; i++)); do
        active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '/window id #/ { print $NF }')
        [[ -n $active ]] && ((active == id)) && return 0
        sleep 0.1
    done
    fail "the window manager did not activate the probe's window"
    return 1
}

# The probe's lines so far (the Windows program ends them with CR LF).
printed() { tr -d '\r' <"$out" | tr -d '\000'; }

# expect_line REGEX [SECONDS]: waits for a whole line of the probe's output.
expect_line() {
    local want=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        printed | grep -qxE -- "$want" && return 0
        sleep 0.05
    done
    fail "no line \"$want\" within ${limit}s; the probe printed: $(printed | tr '\n' '|' | tail -c 600)"
    return 1
}

# The lines printed after the one matching $1.
lines_after() { printed | awk -v mark="$1" 'seen { print } $0 ~ "^" mark "$" { seen = 1 }'; }

# Esc with the pointer over the window (Wine without a window manager gives
# the keyboard to the window under the pointer).
probe_quit() {
    local x y w h
    if read -r x y w h < <("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "${2:-$title}" 5); then
        xdotool mousemove $((x + w / 2)) $((y + h / 2))
    fi
    xdotool key Escape
    demo_expect_clean_exit "$1 (Esc)" 20
}

# --- A captured pointer: movement, not positions, past the window's edges.
probe_start captured || exit 1
xdotool mousemove_relative -- 30 20
expect_line "hover 30 20"
xdotool mousemove_relative -- -45 7
expect_line "hover -45 7"
# Held inside: a pointer that moves far still stays in the client area.
read -r px py < <(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
((px >= WX && px < WX + WW && py >= WY && py < WY + WH)) ||
    fail "the captured pointer is at $px,$py, outside the client area $WX,$WY ${WW}x$WH"
# NOTE: in Wine's virtual desktop the new window is the active one before
# any click, so the pointer's way to the focusing click is already motion of
# the captured pointer (seen: "hover 140 80" for a move by 140,80 before
# "button 0 1 200 150"); what follows the click's release is judged there.
since="ready .*"
[[ -z ${TW_VIRTUAL_DESKTOP:-} ]] || since="button 0 0 200 150"
if grep -qE '^(hover|drag) [0-9]+ [0-9]+$' <(lines_after "$since" | grep -v '^hover 30 20$'); then
    fail "a position reached a motion callback of the captured pointer: $(lines_after "$since" | tr '\n' '|')"
fi
echo "captured: hover 30 20, hover -45 7; the pointer held at $px,$py"
probe_quit "captured"

# --- A drag past the right edge: without drag capture the motion and the
# release beyond stop at the edge; with it they arrive.
for capture in off on; do
    args=()
    [[ $capture == on ]] && args=(drag-capture)
    probe_start "${args[@]}" || exit 1
    xdotool mousemove $((WX + 100)) $((WY + 100))
    expect_line "hover 100 100"
    xdotool mousedown 1
    expect_line "button 0 1 100 100"
    xdotool mousemove $((WX + 300)) $((WY + 120))
    expect_line "drag 300 120"
    xdotool mousemove $((WX + 450)) $((WY + 130))
    xdotool mouseup 1
    if [[ $capture == on ]]; then
        expect_line "drag 450 130"
        expect_line "button 0 0 450 130"
    fi
    # The window's next event, a key, comes after whatever the drag gave.
    xdotool mousemove $((WX + 200)) $((WY + 150))
    xdotool key x
    expect_line "key 120 .*"
    after=$(lines_after "drag 300 120" | sed '/^key 120 /,$d')
    if [[ $capture == off ]] && grep -qE '^(drag 450 130|button 0 0 .*)$' <<<"$after"; then
        fail "without drag capture the drag beyond the edge arrived: $(tr '\n' '|' <<<"$after")"
    fi
    echo "drag capture $capture: after the edge: $(tr '\n' '|' <<<"$after")"
    probe_quit "drag capture $capture"
done

# --- The title, as the window system holds it (the X window's properties;
# Wine writes its Windows window's title there).
probe_start title-utf8 || exit 1
xid=$("$TW_SOURCE/tools/wine-window" --id "$TW_WINE_DIR" "Zürich жλ 😀" 10 | cut -d' ' -f1) ||
    fail "no window titled Zürich жλ 😀"
if [[ -n ${xid:-} ]]; then
    got=$(xprop -id "$xid" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
    [[ $got == "Zürich жλ 😀" ]] || fail "_NET_WM_NAME is \"$got\""
    named=$(xdotool getwindowname "$xid")
    [[ $named == "Zürich жλ 😀" ]] || fail "the window's name reads \"$named\""
    echo "title: _NET_WM_NAME \"$got\", name \"$named\""
fi
probe_quit "title" "Zürich жλ 😀"

# --- A hidden window: on no screen until the program shows it 1.5 s after
# opening, then shown with its first frame.
probe_start hidden 1500
expect_line "refresh .*" 30 || exit 1
for ((i = 0; i < 10; i++)); do
    if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
        fail "the hidden window is viewable after $i tenths of a second"
        break
    fi
    sleep 0.1
done
printed | grep -qx "shown" && fail "the window was shown before 1.5 s had gone"
expect_line "shown" 10
expect_line "ready .*" 10
probe_found && echo "hidden: not viewable for a second, then shown at $WX,$WY ${WW}x$WH"
xdotool mousemove $((WX + 200)) $((WY + 150)) click 1
if [[ -n $session_wm ]]; then wm_active; fi
probe_quit "hidden"

# --- A key held and released, as twKeyHeld tells it in between.
probe_start || exit 1
xdotool keydown a
expect_line "key 97 .*"
xdotool key x
expect_line "held 97 1"
xdotool keyup a
expect_line "key up 97 .*"
xdotool key x
for ((i = 0; i < 100; i++)); do
    [[ $(printed | grep -c '^held 97 ') -ge 2 ]] && break
    sleep 0.05
done
[[ $(printed | grep '^held 97 ' | tail -1) == "held 97 0" ]] || fail "after the release: $(printed | grep '^held 97 ' | tr '\n' '|')"
echo "key held: $(printed | grep '^held 97 ' | tr '\n' ' ')"
probe_quit "key held"

# --- Moving the window: the queries read the corner asked for.
probe_start move 100 80 || exit 1
expect_line "moved 100 80"
probe_quit "move"

# --- The size rules while the user sizes the window.
# user_size DX DY: the user drags the bottom-right corner by (DX, DY).
user_size() {
    local sx=$((WX + WW - 2)) sy=$((WY + WH - 2))
    case $backend/$session_wm in
    */openbox)
        # Openbox's own binding: Alt and the right button anywhere in the
        # window, from the nearest corner.
        xdotool mousemove "$sx" "$sy" keydown alt mousedown 3
        sleep 0.2
        xdotool mousemove $((sx + $1 / 2)) $((sy + $2 / 2))
        sleep 0.2
        xdotool mousemove $((sx + $1)) $((sy + $2))
        sleep 0.2
        xdotool mouseup 3 keyup alt
        ;;
    WIN32/)
        # The platform's sizing loop, as the frame's corner starts it
        # (SC_SIZE | WMSZ_BOTTOMRIGHT): it follows the pointer until a click.
        xdotool mousemove "$sx" "$sy"
        OUT=$session_dir/post.out ERR=$session_dir/post.err "$TW_SOURCE/tools/wine-exec" "$TW_WINE_DIR" \
            --timeout 30 "$TW_BUILD/post_message.exe" Tarnwick "$title" 0x112 0xF008 0 ||
            fail "post_message: $(cat "$session_dir/post.err")"
        sleep 0.5
        xdotool mousemove $((sx + $1 / 2)) $((sy + $2 / 2))
        sleep 0.2
        xdotool mousemove $((sx + $1)) $((sy + $2))
        sleep 0.2
        xdotool click 1
        ;;
    esac
}

# The client size now, from the window system.
client_size() { "$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "$title" 5 | awk '{ print $3, $4 }'; }

if [[ $backend/$session_wm == X11/ ]]; then
    echo "size rules: no window manager, so no user sizes the native window"
else
    struct_case() {  # NAME EXPECT DX DY ARGS...: EXPECT is an awk test of w and h
        local name=$1 test=$2 dx=$3 dy=$4 w h
        shift 4
        probe_start "$@" || return 1
        user_size "$dx" "$dy"
        sleep 1
        read -r w h < <(client_size)
        if [[ $backend/$session_wm == WIN32/openbox ]]; then
            # Wine gives the manager no limit but a fixed size: the rules
            # hold the Windows window, whose size the program is told,
            # while the manager's X window may be larger (FINDINGS.md v).
            echo "$name: the X window is ${w}x$h"
            read -r w h < <(printed | awk '/^resize / { w = $2; h = $3 } END { print w, h }')
        fi
        awk -v w="$w" -v h="$h" "BEGIN { exit !($test) }" ||
            fail "$name: the user's sizing by $dx,$dy left ${w}x$h"
        echo "$name: sized by $dx,$dy to ${w}x$h; the probe heard: $(printed | grep '^resize' | tr '\n' '|')"
        probe_quit "$name"
    }
    # Each allows Wine's sizing loop its one pixel short of the largest size
    # (FINDINGS.md v).
    struct_case "free" "w > 450 && h > 350" 150 120
    struct_case "fixed" "w == 400 && h == 300" 150 120 fixed
    struct_case "limits" "w >= 499 && w <= 500 && h >= 349 && h <= 350" 300 300 limits 300 200 500 350
    struct_case "limits, smaller" "w == 300 && h == 200" -300 -250 limits 300 200 500 350
    struct_case "aspect" "w > 450 && (w * 3 - h * 4) ^ 2 <= 16" 200 40 aspect 4 3
fi

exit $((failures > 0))
