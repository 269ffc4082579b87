#!/usr/bin/env bash
# Soak: the demo animates without pause for TW_SOAK_SECONDS (default 30;
# bench/run --soak runs ten minutes). After the first part (TW_SOAK_WARMUP,
# default a third of the run) the process's resident memory may grow by
# less than 1 MiB to the end, and what it holds of the system must stay
# where it was: under Wine the Windows process's GDI and USER object counts
# and the number of windows it owns, read by bench/guires/guires.exe inside
# the same Wine prefix; natively the X windows it owns and its open files.
# It must keep drawing all along, and "q" must still end it with status 0
# and nothing on standard error.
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

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$demo_pid/status"; }

# Prints what the demo holds as lines of "NAME COUNT", COUNT "-" where the
# platform does not tell it.
case $backend in
WIN32)
    [[ -f $guires ]] || { fail "no $guires (built beside the demo by bench/windows.cmake)"; exit 1; }
    held() {
        OUT=$session_dir/guires.out ERR=$session_dir/guires.err "$TW_SOURCE/tools/wine-exec" "$TW_WINE_DIR" \
            --timeout 30 "$guires" tarnwick-demo.exe || { fail "guires: $(cat "$session_dir/guires.err")"; return 1; }
        awk '{ for (i = 1; i < NF; i++) c[$i] = $(i + 1); print "GDI", c["gdi"]; print "USER", c["user"]; print "windows", c["windows"] }' \
            "$session_dir/guires.out"
    }
    ;;
X11)
    # The X server hands each client a range of window ids of its own, the
    # same high bits under a mask.
    # NOTE: with the server's default of 256 clients the mask is 21 bits
    # (Xserver(1), -maxclients; the native window is 0x200002 on a fresh
    # Xvfb, openbox's windows start at 0x400000), so every window in the
    # server's tree whose id shares the demo window's bits above them is one
    # the demo made.
    held() {
        local own id n=0
        own=$(($(window_id 2) >> 21))
        while read -r id _; do
            if [[ $id =~ ^0x[0-9a-f]+$ ]] && ((id >> 21 == own)); then n=$((n + 1)); fi
        done < <(xwininfo -root -tree)
        echo "X-windows $n"
        echo "files $(find "/proc/$demo_pid/fd" -mindepth 1 | wc -l)"
    }
    ;;
WAYLAND)
    # The compositor keeps no count of a client's objects that it shows;
    # what the process holds of the system is its descriptors (its memory
    # mappings are no count to keep: Mesa maps and unmaps its buffers as it
    # draws, 426 then 425 in one run).
    held() { echo "files $(find "/proc/$demo_pid/fd" -mindepth 1 | wc -l)"; }
    ;;
esac

demo_start
xdotool key space

start=$(date +%s)
sleep "$warmup"
base_rss=$(rss_kib)
base_held=$(held) || exit 1
[[ $(awk '$2 ~ /^[0-9]+$/' <<<"$base_held") ]] || { fail "nothing counted: $base_held"; exit 1; }
base_cpu=$(demo_cpu_ms)
base_time=$(date +%s%N)
echo "soak: after ${warmup}s: resident ${base_rss} KiB, $(paste -sd ' ' <<<"$base_held")"

peak_rss=$base_rss
while (($(date +%s) - start < seconds)); do
    sleep 5
    demo_running || { fail "the demo ended during the soak"; exit 1; }
    r=$(rss_kib)
    ((r > peak_rss)) && peak_rss=$r
done
end_rss=$(rss_kib)
end_held=$(held) || exit 1
used=$(($(demo_cpu_ms) - base_cpu))
elapsed_ms=$((($(date +%s%N) - base_time) / 1000000))
echo "soak: after ${seconds}s: resident ${end_rss} KiB (peak $peak_rss), $(paste -sd ' ' <<<"$end_held"); CPU $used ms in $elapsed_ms ms"

((end_rss - base_rss < growth_limit_kib)) || fail "resident memory grew by $((end_rss - base_rss)) KiB"
((peak_rss - base_rss < growth_limit_kib)) || fail "resident memory peaked $((peak_rss - base_rss)) KiB above the start"
while read -r name before && read -r _ after <&3; do
    [[ $after == "$before" ]] || fail "$name went from $before to $after"
    if [[ $before == - ]]; then echo "soak: $name unknown here"; fi
done <<<"$base_held" 3<<<"$end_held"
# Spinning redraws without rest: a tenth of a core is far below what a live
# animation takes even on a busy machine, and far above a stalled one.
((used * 10 >= elapsed_ms)) || fail "only $used ms of CPU in $elapsed_ms ms: the animation stalled"

xdotool mousemove $((WX + 60)) $((WY + 700)) key q
demo_expect_clean_exit "q after the soak"
((failures == 0)) || exit 1
echo "soak: q ended it with status 0"
