#!/usr/bin/env bash
# Soak: the demo animates without pause for TW_SOAK_SECONDS (default 30;
# bench/run --soak runs ten minutes). After the first part (TW_SOAK_WARMUP,
# default a third of the run) the Windows process's resident memory may grow
# by less than 1 MiB to the end, and its GDI and USER object counts and the
# number of windows it owns must stay where they were, read by
# bench/guires/guires.exe inside the same Wine prefix. It must keep drawing
# all along, and "q" must still end it with status 0 and nothing on standard
# error.
#
# NOTE: Wine 8 does not implement GetGuiResources (it returns 0 with
# ERROR_CALL_NOT_IMPLEMENTED); guires then prints "-" for both counts, which
# this script reports as unknown, and the window count is what shows a USER
# leak there.
set -euo pipefail
: "${TW_WINE_DIR:?}" "${TW_DEMO:?}" "${TW_SOURCE:?}" "${TW_BUILD:?}"
# shellcheck disable=SC1091
source "$TW_WINE_DIR/env"

seconds=${TW_SOAK_SECONDS:-30}
warmup=${TW_SOAK_WARMUP:-$((seconds / 3))}
guires=$TW_BUILD/guires.exe
growth_limit_kib=1024

work=$(mktemp -d "${TMPDIR:-/tmp}/tw-e2e-soak.XXXXXX")
wine "$TW_DEMO" </dev/null >"$work/stdout" 2>"$work/stderr" &
pid=$!  # wine replaces itself with the Windows process
trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT

fail() {
    echo "soak: $*" >&2
    echo "soak: outputs kept in $work" >&2
    exit 1
}
[[ -f $guires ]] || fail "no $guires (built beside the demo by bench/windows.cmake)"

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
cpu_ms() { echo $(($(awk '{ print $14 + $15 }' "/proc/$pid/stat") * 1000 / $(getconf CLK_TCK))); }
# "GDI USER WINDOWS" of the demo, "-" for a count the platform does not give.
objects() {
    OUT=$work/guires.out ERR=$work/guires.err "$TW_SOURCE/tools/wine-exec" "$TW_WINE_DIR" \
        --timeout 30 "$guires" tarnwick-demo.exe || fail "guires: $(cat "$work/guires.err")"
    awk '{ for (i = 1; i < NF; i++) c[$i] = $(i + 1); print c["gdi"], c["user"], c["windows"] }' "$work/guires.out"
}

read -r x y w h < <("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "tarnwick test" 60) || fail "no window"
# Keyboard focus follows the pointer: point into the window, click, spin.
xdotool mousemove $((x + 60)) $((y + 700)) click 1
sleep 0.3
xdotool key space

start=$(date +%s)
sleep "$warmup"
base_rss=$(rss_kib)
counts=$(objects)  # a failure inside ends the script here
read -r base_gdi base_user base_windows <<<"$counts"
[[ $base_windows =~ ^[0-9]+$ ]] || fail "guires printed: $(cat "$work/guires.out")"
base_cpu=$(cpu_ms)
base_time=$(date +%s%N)
echo "soak: after ${warmup}s: resident ${base_rss} KiB, GDI $base_gdi, USER $base_user, windows $base_windows"

peak_rss=$base_rss
while (($(date +%s) - start < seconds)); do
    sleep 5
    kill -0 "$pid" 2>/dev/null || fail "the demo ended during the soak"
    r=$(rss_kib)
    ((r > peak_rss)) && peak_rss=$r
done
end_rss=$(rss_kib)
counts=$(objects)
read -r end_gdi end_user end_windows <<<"$counts"
used=$(($(cpu_ms) - base_cpu))
elapsed_ms=$((($(date +%s%N) - base_time) / 1000000))
echo "soak: after ${seconds}s: resident ${end_rss} KiB (peak $peak_rss), GDI $end_gdi, USER $end_user, windows $end_windows; CPU $used ms in $elapsed_ms ms"

((end_rss - base_rss < growth_limit_kib)) || fail "resident memory grew by $((end_rss - base_rss)) KiB"
((peak_rss - base_rss < growth_limit_kib)) || fail "resident memory peaked $((peak_rss - base_rss)) KiB above the start"
[[ $end_gdi == "$base_gdi" ]] || fail "GDI objects went from $base_gdi to $end_gdi"
[[ $end_user == "$base_user" ]] || fail "USER objects went from $base_user to $end_user"
[[ $end_windows == "$base_windows" ]] || fail "windows went from $base_windows to $end_windows"
[[ $base_gdi == - ]] && echo "soak: GDI and USER counts unknown here: GetGuiResources is not implemented"
# Spinning redraws without rest: a tenth of a core is far below what a live
# animation takes even on a busy machine, and far above a stalled one.
((used * 10 >= elapsed_ms)) || fail "only $used ms of CPU in $elapsed_ms ms: the animation stalled"

xdotool mousemove $((x + 60)) $((y + 700)) key q
status=0
for ((i = 0; i < 200; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running 20 s after q"
wait "$pid" || status=$?
((status == 0)) || fail "exit status $status after q"
[[ ! -s $work/stderr ]] || fail "standard error: $(head -c 300 "$work/stderr")"
rm -rf "$work"
echo "soak: q ended it with status 0"
