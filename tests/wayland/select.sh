#!/usr/bin/env bash
# The Linux build with both backends chooses its window system at run time:
# the same demo, on the sway of $TW_WL_DIR (tools/wayland-up) and the Xvfb
# of $TW_X_DIR (tools/wine-up --x-only), alone or together, named or forced.
# Each case says which of the two must show the window, or the one fatal
# message and status 1.
#   TW_SOURCE=... TW_WL_DIR=... TW_X_DIR=... select.sh DEMO
set -euo pipefail
demo=${1:?usage: select.sh DEMO}
: "${TW_SOURCE:?}" "${TW_WL_DIR:?}" "${TW_X_DIR:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/tw-select.XXXXXX")
failures=0
pid=
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    if [[ -n $pid ]]; then
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    if ((failures == 0)); then rm -rf "$work"; else echo "files kept in $work" >&2; fi
}
trap finish EXIT

wl_runtime=$(sed -n 's/^export XDG_RUNTIME_DIR=//p' "$TW_WL_DIR/env")
wl_socket=$(sed -n 's/^export WAYLAND_DISPLAY=//p' "$TW_WL_DIR/env")
x_display=$(sed -n 's/^export DISPLAY=//p' "$TW_X_DIR/env")
# A runtime directory with nothing in it, and one with only the default
# socket's name (a link to sway's socket).
mkdir -m 0700 "$work/empty" "$work/default"
ln -s "$wl_runtime/$wl_socket" "$work/default/wayland-0"

on_wayland() { "$TW_SOURCE/tools/wine-window" "$TW_WL_DIR" "tarnwick test" "$1" >/dev/null 2>&1; }
on_x11() { "$TW_SOURCE/tools/wine-window" "$TW_X_DIR" "tarnwick test" "$1" >/dev/null 2>&1; }

# case NAME EXPECTED ENVIRONMENT...: EXPECTED is wayland, x11, or the fatal
# message. The environment is the case's alone (env -i, PATH kept).
case_() {
    local name=$1 want=$2 status=0 i
    shift 2
    env -i PATH="$PATH" "$@" "$demo" </dev/null >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    case $want in
    wayland | x11)
        local other=x11
        [[ $want == x11 ]] && other=wayland
        if "on_$want" 20; then
            if "on_$other" 1; then fail "$name: a window on $other too"; else echo "$name: on $want"; fi
        else
            fail "$name: no window on $want$(on_$other 1 && echo " (it went to $other)")"
        fi
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        ;;
    *)
        for ((i = 0; i < 100; i++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            fail "$name: still running, expected \"$want\""
            kill -KILL "$pid" 2>/dev/null || true
        fi
        wait "$pid" || status=$?
        ((status == 1)) || fail "$name: status $status, expected 1"
        if cmp -s <(printf '%s\n' "$want") "$work/stderr"; then
            echo "$name: status $status, \"$want\""
        else
            fail "$name: standard error \"$(head -c 300 "$work/stderr")\", expected \"$want\" and a newline"
        fi
        ;;
    esac
    pid=
}

wl=(XDG_RUNTIME_DIR="$wl_runtime" WAYLAND_DISPLAY="$wl_socket")
x=(DISPLAY="$x_display")
no_wl=(XDG_RUNTIME_DIR="$work/empty")
case_ "sway alone" wayland "${wl[@]}"
case_ "the Xvfb alone" x11 "${x[@]}" "${no_wl[@]}"
case_ "both" wayland "${wl[@]}" "${x[@]}"
case_ "both, the default socket unnamed" wayland XDG_RUNTIME_DIR="$work/default" "${x[@]}"
case_ "both, forced x11" x11 TW_PLATFORM=x11 "${wl[@]}" "${x[@]}"
case_ "both, forced wayland" wayland TW_PLATFORM=wayland "${wl[@]}" "${x[@]}"
case_ "a compositor named that is not there" x11 XDG_RUNTIME_DIR="$work/empty" WAYLAND_DISPLAY=wayland-gone "${x[@]}"
case_ "an unknown platform" "TW_PLATFORM must be wayland or x11" TW_PLATFORM=mir "${wl[@]}" "${x[@]}"
case_ "forced wayland without a compositor" "Failed to connect to the Wayland display" TW_PLATFORM=wayland "${no_wl[@]}" "${x[@]}"
case_ "forced x11 without an X server" "Failed to open X display" TW_PLATFORM=x11 "${wl[@]}"
case_ "neither" "Failed to open X display" "${no_wl[@]}"

exit $((failures > 0))
