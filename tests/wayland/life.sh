#!/usr/bin/env bash
# The Wayland demo's life at its edges, each on a compositor of its own
# (tools/wayland-up) that the script may end:
#   - no compositor: the one fixed message and status 1;
#   - at rest the program sleeps in its poll: no CPU and no wake-ups while
#     nothing happens (a count from the kernel's context switches);
#   - the compositor goes away while the program runs: the one fixed message
#     and status 1, never a hang or a crash.
#   life.sh DEMO
set -euo pipefail
demo=${1:?usage: life.sh DEMO}
: "${TW_SOURCE:?}"
dir=$(mktemp -d "${TMPDIR:-/tmp}/tw-wl-life.XXXXXX")
failures=0
pid=
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    [[ -z $pid ]] || kill -KILL "$pid" 2>/dev/null || true
    "$TW_SOURCE/tools/wayland-down" "$dir/sway" >/dev/null 2>&1 || true
    if ((failures == 0)); then rm -rf "$dir"; else echo "files kept in $dir" >&2; fi
}
trap finish EXIT

# expect_end WHAT STATUS MESSAGE: the program $pid ends within 10 s with that
# status and exactly that on standard error.
expect_end() {
    local what=$1 want_status=$2 want=$3 status=0 i
    for ((i = 0; i < 100; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$what: still running after 10 s"
        return
    fi
    wait "$pid" || status=$?
    pid=
    ((status == want_status)) || fail "$what: status $status, expected $want_status"
    # Byte for byte, the line's end included.
    cmp -s <(printf '%s\n' "$want") "$dir/stderr" ||
        fail "$what: standard error \"$(head -c 300 "$dir/stderr")\", expected \"$want\" and a newline"
    echo "$what: status $status, \"$want\""
}

# No compositor at the named socket.
mkdir -m 0700 "$dir/empty"
env -u DISPLAY XDG_RUNTIME_DIR=$dir/empty WAYLAND_DISPLAY=wayland-none "$demo" </dev/null >"$dir/stdout" 2>"$dir/stderr" &
pid=$!
expect_end "no compositor" 1 "Failed to connect to the Wayland display"

"$TW_SOURCE/tools/wayland-up" "$dir/sway"
# shellcheck disable=SC1091
source "$dir/sway/env"
"$demo" </dev/null >"$dir/stdout" 2>"$dir/stderr" &
pid=$!
"$TW_SOURCE/tools/wine-window" "$dir/sway" "tarnwick test" 30 >/dev/null || fail "no window"

# At rest: once the first frames are drawn, three seconds with no switch.
switches() { awk '/^voluntary_ctxt_switches/ { v = $2 } /^nonvoluntary_ctxt_switches/ { n = $2 } END { print v + n }' "/proc/$pid/status"; }
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / hz) }' "/proc/$pid/stat"; }
sleep 1
before=$(switches)
cpu_before=$(cpu_ms)
sleep 3
after=$(switches)
cpu_after=$(cpu_ms)
echo "at rest: $((after - before)) wake-ups and $((cpu_after - cpu_before)) ms of CPU in 3 s"
((after - before == 0)) || fail "at rest the program woke $((after - before)) times in 3 s"
((cpu_after - cpu_before <= 20)) || fail "at rest the program used $((cpu_after - cpu_before)) ms of CPU in 3 s"

# The compositor goes.
"$TW_SOURCE/tools/wayland-down" "$dir/sway"
expect_end "the compositor gone" 1 "Lost the connection to the Wayland display"

exit $((failures > 0))
