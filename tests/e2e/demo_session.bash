# Shared by the end-to-end scripts (sourced, not run: ctest picks up *.sh
# only). Starts the demo on the X server of $TW_WINE_DIR (made by
# tools/wine-up), finds its window, feeds it real X input through xdotool
# and judges it by its exit status, standard error, window geometry,
# screenshots of its client area and the CPU time it uses.
#
# TW_BACKEND names the build that $TW_DEMO is: WIN32 (the default), the
# Windows program, run under the Wine of $TW_WINE_DIR; X11, the native
# program, run directly on the same kind of server (wine-up --x-only is
# enough); or WAYLAND, the native Wayland program, on the headless sway that
# tools/wayland-up made in $TW_WINE_DIR, where xdotool's commands go through
# the compositor's virtual devices and shots through grim (the last block of
# this file). The scripts are the same for all three; what differs between
# them is said once, in the block below that starts "The backends".
#
# With TW_WM=openbox the session runs openbox, with its default settings and
# key bindings, for as long as the script runs; otherwise the X server must
# have no window manager. Wine without a window manager maps the window as
# an X window of the client area alone, and keyboard focus follows the
# pointer; openbox frames that X window and focuses on click. Either way the
# pointer is moved into the window and clicked before any key is sent.
#
# Input is judged by the picture it is expected to give: each wait below
# polls screenshots until that picture (or a change from the one before) is
# there, and fails after a bounded time if it never comes.
#
# Frames are counted where a script sets count_swaps=1 before sourcing this:
# swap_count then prints how many frames the program has presented so far,
# counted from outside it at its buffer swaps. "Nothing changed" is proved
# so, by a count that covers a whole stretch of time, not by two
# screenshots a moment apart that could both fall before a late frame.

set -euo pipefail

: "${TW_WINE_DIR:?}" "${TW_DEMO:?}" "${TW_SOURCE:?}"
# shellcheck disable=SC1091
source "$TW_WINE_DIR/env"
backend=${TW_BACKEND:-WIN32}
# The Linux build with both backends runs on the window system TW_BACKEND
# names, forced there, unless the caller set TW_PLATFORM itself (empty:
# twInit chooses, as that build's own end-to-end runs have it); the
# single-backend builds ignore it.
case $backend in
X11) export TW_PLATFORM=${TW_PLATFORM-x11} ;;
WAYLAND) export TW_PLATFORM=${TW_PLATFORM-wayland} ;;
esac

session_dir=$(mktemp -d "${TMPDIR:-/tmp}/tw-e2e-$(basename "$0" .sh).XXXXXX")
count_swaps=${count_swaps:-0}
session_wm=${TW_WM:-}
wm_pid=
demo_pid=
demo_status=
failures=0
WX= WY= WW= WH=

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The X clients run under a time limit: while another client holds a server
# grab (a window manager may) every request waits, and a script would hang
# until ctest's limit instead of failing. (timeout runs the program itself,
# not these functions.)
xdotool() { timeout 10 xdotool "$@"; }
xwininfo() { timeout 5 xwininfo "$@"; }
xprop() { timeout 5 xprop "$@"; }
import() { timeout 10 import "$@"; }

# The window manager running on the display, by the name its check window
# carries, or nothing. A manager that has gone leaves the root's property
# naming a window that no longer exists.
running_wm() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id #/ { print $NF }')
    [[ -n $id ]] || return 0
    { xprop -id "$id" _NET_WM_NAME 2>/dev/null || true; } | sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p'
}

# Starts openbox on the display with its default configuration: its own
# configuration, data and cache directories are empty ones in the session,
# so nothing of the user's is read. Returns once it manages the screen.
wm_start() {
    local other i
    other=$(running_wm)
    [[ -z $other ]] || { fail "a window manager ($other) already runs on $DISPLAY"; exit 1; }
    # NOTE: openbox leaves its root properties behind when it ends, and the X
    # server (started with -noreset) keeps them; a new openbox sets
    # _NET_ACTIVE_WINDOW only once it focuses a window (seen with xprop on a
    # fresh Xvfb). A window of this session can get the same id as the last
    # session's, so a stale value would pass for the new manager's answer:
    # both properties go before it starts.
    xprop -root -remove _NET_ACTIVE_WINDOW 2>/dev/null || true
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
    mkdir -p "$session_dir/wm/config" "$session_dir/wm/data" "$session_dir/wm/cache"
    XDG_CONFIG_HOME=$session_dir/wm/config XDG_DATA_HOME=$session_dir/wm/data \
        XDG_CACHE_HOME=$session_dir/wm/cache \
        openbox --sm-disable </dev/null >"$session_dir/openbox.log" 2>&1 &
    wm_pid=$!
    for ((i = 0; i < 100; i++)); do
        if ! kill -0 "$wm_pid" 2>/dev/null; then
            wm_pid=
            fail "openbox ended at its start: $(head -c 300 "$session_dir/openbox.log")"
            exit 1
        fi
        [[ $(running_wm) == Openbox ]] && return 0
        sleep 0.1
    done
    fail "openbox did not take the screen within 10 s"
    exit 1
}

# Ends the window manager this session started; the windows it framed go
# back to the root.
wm_stop() {
    [[ -n $wm_pid ]] || return 0
    local i
    kill -TERM "$wm_pid" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
}

# The Wayland session's input tool (started by wl_input_start, below).
wl_input_pid=
wl_input_stop() {
    [[ -n $wl_input_pid ]] || return 0
    exec {wl_in}>&- {wl_out}<&-
    kill "$wl_input_pid" 2>/dev/null || true
    wait "$wl_input_pid" 2>/dev/null || true
    wl_input_pid=
}

# On the way out, a demo still running is ours to end, and so is the window
# manager; the files stay when something failed.
session_end() {
    if [[ -n $demo_pid ]] && kill -0 "$demo_pid" 2>/dev/null; then
        kill -KILL "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
    fi
    wm_stop
    wl_input_stop
    if ((failures == 0)); then rm -rf "$session_dir"; else echo "files kept in $session_dir" >&2; fi
}
trap session_end EXIT

# The backends, and what legitimately differs between them.
#
# program_exec PROGRAM ARGS... replaces the calling (background) shell with
# the program: `wine` replaces itself with the Windows process, so either
# way $! is the program itself, whose /proc entry tells its CPU time and
# memory. Its outputs go to files, never to a pipe that Wine's helper
# processes would keep open.
#
# expected_corner prints where the client area's corner is placed on a
# screen of $1 x $2: the toolkit puts the window's corner at one eighth of
# the screen. The native window is the client area, so that is its corner.
# The Windows build places the outer frame there, and Wine without a window
# manager still lays the client area out inside the frame it would have
# (4-pixel borders, a 19-pixel caption): 4 and 23 pixels further on.
#
# window_close asks the demo's window to close the way its close button
# would: WM_CLOSE posted to the Windows window (tools/post-close), or the
# window manager's WM_DELETE_WINDOW sent to the X window (tools/x11-close).
#
# With count_swaps=1, swap_count prints the frames presented so far. The
# Windows program runs with Wine's trace of its WGL calls on
# (WINEDEBUG=-all,trace+wgl; "-all" first, or Debian's wine script prints
# its wine32 hint on standard error): one line
# "...:trace:wgl:glxdrv_wglSwapBuffers" per swap, on the program's standard
# error, which program_stderr leaves out with the rest of that trace. The
# native program runs with bench/swapcount preloaded, whose glXSwapBuffers
# adds one to a counter in a file of the session.
#
# program_stderr prints what the program wrote to standard error, less the
# counting's trace.
#
# program_name is how the scripts call the program in their messages.
case $backend in
WIN32)
    program_exec() {
        if ((count_swaps)); then export WINEDEBUG=-all,trace+wgl; fi
        exec wine "$@"
    }
    swap_count() { grep -c ':trace:wgl:glxdrv_wglSwapBuffers ' "$session_dir/stderr" || true; }
    program_stderr() { grep -Ev '^[0-9a-f]+:trace:wgl:' "$session_dir/stderr" || true; }
    expected_corner() { echo $(($1 / 8 + 4)) $(($2 / 8 + 23)); }
    window_close() {
        local post_close=${TW_BUILD:?}/post_close.exe
        [[ -f $post_close ]] || { fail "$post_close is missing (built by the Windows build)"; return 1; }
        OUT=$session_dir/close.stdout ERR=$session_dir/close.stderr \
            "$TW_SOURCE/tools/wine-exec" "$TW_WINE_DIR" --timeout 30 "$post_close" Tarnwick "tarnwick test" ||
            { fail "post_close: $(cat "$session_dir/close.stderr")"; return 1; }
    }
    program_name="the Windows program under Wine"
    ;;
X11 | WAYLAND)
    # The swap counter built beside the native demo: bench/linux.cmake's for
    # glXSwapBuffers (and eglSwapBuffers too in the build with both
    # backends), the Wayland build's (bench/swapcount/egl_swapcount.c) for
    # eglSwapBuffers.
    swapcount_library=${TW_BUILD:-$(dirname "$TW_DEMO")}/libswapcount.so
    if ((count_swaps)) && [[ ! -f $swapcount_library ]]; then
        fail "$swapcount_library is missing (built by the native build)"
        exit 1
    fi
    program_exec() {
        if ((count_swaps)); then
            export LD_PRELOAD=$swapcount_library TW_SWAP_COUNT_FILE=$session_dir/swaps
        fi
        exec "$@"
    }
    swap_count() {
        local n=
        [[ -s $session_dir/swaps ]] && n=$(od -An -t u8 -N8 "$session_dir/swaps" | tr -d ' ')
        echo "${n:-0}"
    }
    program_stderr() { cat "$session_dir/stderr"; }
    case $backend in
    X11)
        expected_corner() { echo $(($1 / 8)) $(($2 / 8)); }
        window_close() {
            local x11_close=${TW_BUILD:?}/x11-close
            [[ -x $x11_close ]] || { fail "$x11_close is missing (built by the native build)"; return 1; }
            "$x11_close" "tarnwick test" >"$session_dir/close.stdout" 2>"$session_dir/close.stderr" ||
                { fail "x11-close: $(cat "$session_dir/close.stderr")"; return 1; }
        }
        program_name="the native program"
        ;;
    WAYLAND)
        # sway centres a new floating window on the screen: where a Wayland
        # window goes is never the client's to say.
        expected_corner() { echo $((($1 - WW) / 2)) $((($2 - WH) / 2)); }
        # The compositor's close, as its close button or Alt+F4 would ask it.
        window_close() {
            timeout 5 swaymsg '[title="^tarnwick test$"] kill' >"$session_dir/close.stdout" 2>"$session_dir/close.stderr" ||
                { fail "swaymsg kill: $(cat "$session_dir/close.stdout" "$session_dir/close.stderr")"; return 1; }
        }
        program_name="the native Wayland program"
        ;;
    esac
    ;;
*)
    fail "TW_BACKEND=$backend: WIN32 (under Wine), X11 or WAYLAND (native)"
    exit 1
    ;;
esac

case $backend/$session_wm in
WAYLAND/) ;;
WAYLAND/*)
    fail "TW_WM=$session_wm: on Wayland the compositor is the window manager"
    exit 1
    ;;
*/)
    other=$(running_wm)
    [[ -z $other ]] || { fail "a window manager ($other) runs on $DISPLAY; unset TW_WM runs without one"; exit 1; }
    ;;
*/openbox) wm_start ;;
*)
    fail "TW_WM=$session_wm: only openbox (or nothing) is known"
    exit 1
    ;;
esac

# The screen's size as "W H".
screen_size() { xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}'; }

# Geometry of the client area on screen as "X Y W H"; window_id prints its X
# window id (the window named by the title, which a manager frames).
geometry() { "$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "tarnwick test" "${1:-20}"; }
window_id() { "$TW_SOURCE/tools/wine-window" --id "$TW_WINE_DIR" "tarnwick test" "${1:-20}" | cut -d' ' -f1; }

# For a script that drives one of the examples instead of the demo: $TW_DEMO
# becomes the build's examples/tarnwick-$1 (or $TW_EXAMPLE, as the oracle
# names it), and geometry and window_id look for the window titled $2.
use_example() {
    if [[ $backend == WIN32 ]]; then TW_DEMO=$TW_BUILD/examples/tarnwick-$1.exe; else
        TW_DEMO=$TW_BUILD/examples/tarnwick-$1; fi
    TW_DEMO=${TW_EXAMPLE:-$TW_DEMO}
    [[ -f $TW_DEMO ]] || { fail "$TW_DEMO is missing"; exit 1; }
    example_title=$2
    geometry() { "$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "$example_title" "${1:-20}"; }
    window_id() { "$TW_SOURCE/tools/wine-window" --id "$TW_WINE_DIR" "$example_title" "${1:-20}" | cut -d' ' -f1; }
}

# Under a window manager: waits up to $1 seconds until the manager names the
# demo's window as the active one, which it does once it has given it the
# focus.
wm_expect_active() {
    local limit=${1:-10} id active i
    id=$(window_id 2) || { fail "no window to activate"; return 1; }
    for ((i = 0; i < limit * 10; i++)); do
        active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '/window id #/ { print $NF }')
        [[ -n $active ]] && ((active == id)) && return 0
        sleep 0.1
    done
    fail "the window manager did not activate the demo's window ($id; active ${active:-none})"
    return 1
}

# Starts the demo with the given switches, waits for its window and gives it
# the keyboard focus by pointing at its centre and clicking. $demo_pid is the
# program itself (program_exec).
demo_start() {
    program_exec "$TW_DEMO" "$@" </dev/null >"$session_dir/stdout" 2>"$session_dir/stderr" &
    demo_pid=$!
    if ! read -r WX WY WW WH < <(geometry 60); then
        if demo_running; then fail "no window"; else
            local status=0
            wait "$demo_pid" || status=$?
            fail "no window: the program ended, status $status; standard error: $(head -c 300 "$session_dir/stderr")"
        fi
        exit 1
    fi
    xdotool mousemove $((WX + WW / 2)) $((WY + WH / 2)) click 1
    # Openbox focuses the window it takes the click for on its own time: a
    # key sent before then would go to the window that had the focus.
    if [[ -n $session_wm ]]; then wm_expect_active || exit 1; fi
}

demo_running() { kill -0 "$demo_pid" 2>/dev/null; }

# The window the demo opens without switches: a 1024 x 768 client area.
expect_default_size() {
    [[ $WW == 1024 && $WH == 768 ]] && return 0
    fail "client area ${WW}x${WH}, expected 1024x768"
    return 1
}

# CPU time the demo has used (user and system, all its threads) in ms.
demo_cpu_ms() {
    local ticks
    ticks=$(awk '{ print $14 + $15 }' "/proc/$demo_pid/stat")
    echo $((ticks * 1000 / $(getconf CLK_TCK)))
}

# Waits up to $2 seconds for the demo to end; checks status 0 (kept in
# $demo_status) and an empty standard error.
demo_expect_clean_exit() {
    local what=$1 limit=${2:-20} i status=0
    demo_status=
    for ((i = 0; i < limit * 10; i++)); do
        demo_running || break
        sleep 0.1
    done
    if demo_running; then
        fail "$what: the demo is still running after ${limit}s"
        return
    fi
    wait "$demo_pid" || status=$?
    demo_pid=
    demo_status=$status
    ((status == 0)) || fail "$what: exit status $status"
    program_stderr >"$session_dir/stderr.own"
    [[ ! -s $session_dir/stderr.own ]] || fail "$what: standard error: $(head -c 300 "$session_dir/stderr.own")"
}

# Waits up to $2 seconds until the geometry is "$1".
expect_geometry() {
    local want=$1 limit=${2:-10} got= i
    for ((i = 0; i < limit * 10; i++)); do
        got=$(geometry 2 2>/dev/null || true)
        [[ $got == "$want" ]] && return 0
        sleep 0.1
    done
    fail "geometry $got, expected $want"
    return 1
}

# The colour of one pixel of a shot, as 8-bit "R,G,B".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:; }

# Differing pixels between two images.
pixels_differ() { compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true; }

# A screenshot of the client area.
client_shot() { import -display "$DISPLAY" -window root -crop "${WW}x${WH}+${WX}+${WY}" +repage "$1"; }

# Whether a client-area shot shows the demo's drawn frame: black sky along
# the top and the lit floor, one even shade, in the bottom left corner, clear
# of every object (box 180x100+20+650 of the 1024 x 768 window, scaled with
# the window). Before its first frame the client area is black or whatever
# was there; a frame that draws nothing stays black.
frame_drawn() {
    local floor sky
    floor=$(( WW * 180 / 1024 ))x$(( WH * 100 / 768 ))+$(( WW * 20 / 1024 ))+$(( WH * 650 / 768 ))
    sky=${WW}x$(( WH * 150 / 768 ))+0+0
    [[ $(convert "$1" -crop "$floor" +repage -colorspace gray \
        -format '%[fx:mean > 0.25 && mean < 0.95 && standard_deviation < 0.03]' info:) == 1 ]] &&
        [[ $(convert "$1" -crop "$sky" +repage -format '%[fx:maxima <= 0.02]' info:) == 1 ]]
}

# Polls client-area shots into $1 until the test named by $2 holds for the
# shot (called as $2 SHOT ARGS...), for at most $3 seconds; the arguments
# after $3 go to the test.
shot_until() {
    local out=$1 test=$2 limit=$3 deadline
    shift 3
    deadline=$(($(date +%s%N) + limit * 1000000000))
    while :; do
        client_shot "$out"
        "$test" "$out" "$@" && return 0
        (($(date +%s%N) < deadline)) || return 1
        sleep 0.1
    done
}

# The demo's first frame in $1: the window maps before its first frame is
# presented, so shots are taken until the drawn frame is there.
first_frame() {
    shot_until "$1" frame_drawn "${2:-20}" && return 0
    fail "no drawn frame in $1 within ${2:-20}s"
    return 1
}

alike() { [[ $(pixels_differ "$1" "$2") == 0 ]]; }
unlike() { ! alike "$1" "$2"; }

# After input that must change the picture: a shot in $1 that differs from
# $2, the picture before, within $3 seconds (default 10).
shot_changed_from() {
    shot_until "$1" unlike "${3:-10}" "$2" && return 0
    fail "the picture in $1 stayed as in $2 for ${3:-10}s"
    return 1
}

# After input that must bring back a picture: a shot in $1 equal to $2
# within $3 seconds (default 10); the failure says by how many pixels the
# last shot still differed.
shot_back_to() {
    shot_until "$1" alike "${3:-10}" "$2" && return 0
    fail "the picture in $1 did not come back to $2 within ${3:-10}s ($(pixels_differ "$1" "$2") pixels differ)"
    return 1
}

# The frames counted (count_swaps=1).
#
# expect_swaps WHAT N [LIMIT]: waits up to LIMIT seconds (default 10) until
# N frames have been presented, and fails when there are more: once the
# count has reached what the input so far calls for, any frame beyond it was
# one that nothing asked for, and it shows at the next count if not at this
# one.
expect_swaps() {
    local what=$1 want=$2 limit=${3:-10} got deadline
    deadline=$(($(date +%s%N) + limit * 1000000000))
    while got=$(swap_count); ((got < want)); do
        (($(date +%s%N) < deadline)) || break
        sleep 0.05
    done
    ((got == want)) && return 0
    fail "$what: $got frames presented, expected $want"
    return 1
}

# demo_at_rest [LIMIT]: waits up to LIMIT seconds (default 20) until a whole
# second goes by without a frame, which a program that keeps drawing never
# gives; the count it rested at is left in $rest_frames.
demo_at_rest() {
    local limit=${1:-20} before deadline
    deadline=$(($(date +%s%N) + limit * 1000000000))
    rest_frames=$(swap_count)
    while :; do
        before=$rest_frames
        sleep 1
        rest_frames=$(swap_count)
        ((rest_frames == before)) && return 0
        (($(date +%s%N) < deadline)) || break
    done
    fail "frames kept coming for ${limit}s ($rest_frames so far)"
    return 1
}

# The Wayland session (tools/wayland-up): the screen is sway's output, the
# client area is shot with grim, and xdotool's commands as the scripts use
# them (mousemove, mousedown, mouseup, click, key, keydown, keyup, type) go
# to the compositor through tools/wl-input's virtual pointer and keyboard.
# That tool starts at the first input, so its devices appear after the
# window has opened, and it stays for the session: a button held from one
# command to the next stays held.
if [[ $backend == WAYLAND ]]; then
    screen_size() { timeout 5 swaymsg -t get_outputs | jq -r '.[0].rect | "\(.width) \(.height)"'; }
    client_shot() { timeout 10 grim -g "$WX,$WY ${WW}x${WH}" "$1"; }

    wl_input_start() {
        [[ -z $wl_input_pid ]] || return 0
        local tool=${TW_BUILD:?}/wl-input
        [[ -x $tool ]] || { fail "$tool is missing (built by the Wayland build)"; return 1; }
        mkfifo "$session_dir/wl-input.in" "$session_dir/wl-input.out"
        "$tool" <"$session_dir/wl-input.in" >"$session_dir/wl-input.out" 2>"$session_dir/wl-input.err" &
        wl_input_pid=$!
        exec {wl_in}>"$session_dir/wl-input.in" {wl_out}<"$session_dir/wl-input.out"
    }
    # One command, answered once the compositor has handled it.
    wl_input() {
        wl_input_start || return 1
        local reply=
        echo "$*" >&"$wl_in"
        read -r -t 10 reply <&"$wl_out" ||
            { fail "wl-input: no answer to \"$*\": $(head -c 300 "$session_dir/wl-input.err")"; return 1; }
        [[ $reply == ok ]] || { fail "wl-input: $reply"; return 1; }
    }
    wl_xdotool_verb() {
        case $1 in mousemove | mousedown | mouseup | click | key | keydown | keyup | type) return 0 ;; esac
        return 1
    }
    xdotool() {
        local verb repeat delay k
        while (($# > 0)); do
            verb=$1
            shift
            case $verb in
            mousemove) wl_input move "$1" "$2" || return 1; shift 2 ;;
            mousedown | mouseup) wl_input "${verb#mouse}" "$1" || return 1; shift ;;
            click)
                repeat=1 delay=0
                while [[ $1 == --* ]]; do
                    case $1 in --repeat) repeat=$2 ;; --delay) delay=$2 ;; esac
                    shift 2
                done
                for ((k = 0; k < repeat; k++)); do
                    ((k == 0 || delay == 0)) || sleep "$(awk -v d="$delay" 'BEGIN { print d / 1000 }')"
                    case $1 in
                    4 | 5 | 6 | 7) wl_input wheel "$1" || return 1 ;;
                    *) { wl_input down "$1" && wl_input up "$1"; } || return 1 ;;
                    esac
                done
                shift
                ;;
            key | keydown | keyup)
                [[ ${1:-} != --delay ]] || shift 2
                while (($# > 0)) && ! wl_xdotool_verb "$1"; do
                    wl_input "$verb" "$1" || return 1
                    shift
                done
                ;;
            type)
                [[ ${1:-} != --delay ]] || shift 2
                wl_input type "$1" || return 1
                shift
                ;;
            *) fail "xdotool $verb: no such input here on Wayland"; return 1 ;;
            esac
        done
    }
fi
