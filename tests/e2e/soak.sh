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
source "$(dirname "$0")/demo_session.bash"

: "${TW_BUILD:?}"
seconds=${TW_SOAK_SECONDS:-30}
warmup=${TW_SOAK_WARMUP:-$((seconds / 3))}
guires=$TW_BUILD/guires.exe
growth_limit_kib=1024

[[ -f $guires ]] || { fail "no $guires (built beside the demo by bench/windows.cmake)"; exit 1; }

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$demo_pid/status"; }
# Reads the demo's GDI and USER object counts and its number of windows into
# the three variables named, "-" for a count the platform does not give.
objects() {
    OUT=$session_dir/guires.out ERR=$session_dir/guires.err "$TW_SOURCE/tools/wine-exec" "$TW_WINE_DIR" \
        --timeout 30 "$guires" tarnwick-demo.exe || { fail "guires: $(cat "$session_dir/guires.err")"; exit 1; }
    read -r "$@" < <(awk '{ for (i = 1; i < NF; i++) c[$i] = $(i + 1); print c["gdi"], c["user"], c["windows"] }' "$session_dir/guires.out")
}

demo_start
xdotool key space

start=$(date +%s)
sleep "$warmup"
base_rss=$(rss_kib)
objects base_gdi base_user base_windows  # a failure inside ends the script here
[[ $base_windows =~ ^[0-9]+$ ]] || { fail "guires printed: $(cat "$session_dir/guires.out")"; exit 1; }
base_cpu=$(demo_cpu_ms)
base_time=$(date +%s%N)
echo "soak: after ${warmup}s: resident ${base_rss} KiB, GDI $base_gdi, USER $base_user, windows $base_windows"

peak_rss=$base_rss
while (($(date +%s) - start < seconds)); do
    sleep 5
    demo_running || { fail "the demo ended during the soak"; exit 1; }
    r=$(rss_kib)
    ((r > peak_rss)) && peak_rss=$r
done
end_rss=$(rss_kib)
objects end_gdi end_user end_windows
used=$(($(demo_cpu_ms) - base_cpu))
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

xdotool mousemove $((WX + 60)) $((WY + 700)) key q
demo_expect_clean_exit "q after the soak"
((failures == 0)) || exit 1
echo "soak: q ended it with status 0"
