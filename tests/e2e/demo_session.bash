# Shared by the end-to-end scripts (sourced, not run: ctest picks up *.sh
# only). Starts the demo under the Wine of $TW_WINE_DIR, finds its window,
# feeds it real X input through xdotool and judges it by its exit status,
# standard error, window geometry and screenshots of its client area.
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
        kill "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
    fi
    if ((failures == 0)); then rm -rf "$session_dir"; else echo "files kept in $session_dir" >&2; fi
}
trap session_end EXIT

# Geometry of the client area on screen as "X Y W H".
geometry() { "$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "tarnwick test" "${1:-20}"; }

# Starts the demo with the given switches, waits for its window and gives it
# the keyboard focus by pointing at its centre and clicking.
demo_start() {
    OUT=$session_dir/stdout ERR=$session_dir/stderr \
        "$TW_SOURCE/tools/wine-exec" "$TW_WINE_DIR" --timeout 180 "$TW_DEMO" "$@" &
    demo_pid=$!
    read -r WX WY WW WH < <(geometry 60)
    xdotool mousemove $((WX + WW / 2)) $((WY + WH / 2)) click 1
    sleep 0.5
}

demo_running() { kill -0 "$demo_pid" 2>/dev/null; }

# Waits up to $1 seconds for the demo to end; checks status 0 and an empty
# standard error.
demo_expect_clean_exit() {
    local what=$1 limit=${2:-20} i status=0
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

# A screenshot of the client area once the picture has stopped changing: two
# shots in a row alike. The demo draws only on request, so a settled picture
# is the frame that the last input asked for.
settled_shot() {
    local out=$1 prev=$session_dir/prev.png i
    sleep 0.3
    import -display "$DISPLAY" -window root -crop "${WW}x${WH}+${WX}+${WY}" +repage "$prev"
    for ((i = 0; i < 50; i++)); do
        sleep 0.2
        import -display "$DISPLAY" -window root -crop "${WW}x${WH}+${WX}+${WY}" +repage "$out"
        [[ $(pixels_differ "$prev" "$out") == 0 ]] && return 0
        cp "$out" "$prev"
    done
    fail "the picture in $out did not settle"
}
