# Shared by the end-to-end scripts (sourced, not run: ctest picks up *.sh
# only). Starts the demo under the Wine of $TW_WINE_DIR, finds its window,
# feeds it real X input through xdotool and judges it by its exit status,
# standard error, window geometry, screenshots of its client area and the
# CPU time it uses.
#
# Wine without a window manager maps the window as an X window of the client
# area alone, and keyboard focus follows the pointer: the pointer is moved
# into the window and clicked before any key is sent.

set -euo pipefail

: "${TW_WINE_DIR:?}" "${TW_DEMO:?}" "${TW_SOURCE:?}"
# shellcheck disable=SC1091
source "$TW_WINE_DIR/env"

session_dir=$(mktemp -d "${TMPDIR:-/tmp}/tw-e2e-$(basename "$0" .sh).XXXXXX")
demo_pid=
demo_status=
failures=0
WX= WY= WW= WH=

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# On the way out, a demo still running is ours to end; the files stay when
# something failed.
session_end() {
    if [[ -n $demo_pid ]] && kill -0 "$demo_pid" 2>/dev/null; then
        kill -KILL "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
    fi
    if ((failures == 0)); then rm -rf "$session_dir"; else echo "files kept in $session_dir" >&2; fi
}
trap session_end EXIT

# Geometry of the client area on screen as "X Y W H".
geometry() { "$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "tarnwick test" "${1:-20}"; }

# Starts the demo with the given switches, waits for its window and gives it
# the keyboard focus by pointing at its centre and clicking. The outputs go
# to files, never to a pipe that Wine's helper processes would keep open;
# `wine` replaces itself with the Windows process, so $demo_pid is the demo
# itself, whose /proc entry tells its CPU time and memory.
demo_start() {
    wine "$TW_DEMO" "$@" </dev/null >"$session_dir/stdout" 2>"$session_dir/stderr" &
    demo_pid=$!
    if ! read -r WX WY WW WH < <(geometry 60); then
        fail "no window"
        exit 1
    fi
    xdotool mousemove $((WX + WW / 2)) $((WY + WH / 2)) click 1
    sleep 0.5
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
    [[ ! -s $session_dir/stderr ]] || fail "$what: standard error: $(head -c 300 "$session_dir/stderr")"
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

# Differing pixels between two images.
pixels_differ() { compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true; }

# A screenshot of the client area.
client_shot() { import -display "$DISPLAY" -window root -crop "${WW}x${WH}+${WX}+${WY}" +repage "$1"; }

# Screenshots of the client area into $1 a fifth of a second apart until two
# in a row are alike, at most $2 of them; with $3 = drawn the picture must
# also be more than black.
shot_until_still() {
    local out=$1 tries=$2 drawn=${3:-} prev=$session_dir/prev.png i
    rm -f "$prev"
    for ((i = 0; i < tries; i++)); do
        ((i == 0)) || sleep 0.2
        client_shot "$out"
        if [[ -f $prev && $(pixels_differ "$prev" "$out") == 0 ]] &&
            [[ -z $drawn || $(convert "$out" -format '%[fx:mean > 0.01]' info:) == 1 ]]; then
            return 0
        fi
        cp "$out" "$prev"
    done
    return 1
}

# A screenshot of the client area once the picture has stopped changing: two
# shots in a row alike. The demo draws only on request, so a settled picture
# is the frame that the last input asked for.
settled_shot() {
    sleep 0.3
    shot_until_still "$1" 51 || fail "the picture in $1 did not settle"
}

# The demo's first frame in $1. The window maps before its first frame is
# presented: waits until something is drawn and two shots in a row agree.
first_frame() {
    shot_until_still "$1" 100 drawn && return 0
    fail "nothing was drawn, or the picture never stood still"
    return 1
}
