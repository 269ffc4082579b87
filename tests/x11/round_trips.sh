#!/usr/bin/env bash
# The round trips to the X server from launch to the first visible frame
# (bench/tripcount/tripcount.c: requests waited on until the first
# glXSwapBuffers returns) of the toolkit's programs against the bare floor's,
# counted in the same run on the same server, so that the bound follows
# whatever Xlib and Mesa cost themselves: clear-and-swap and the demo may
# make at most 3 more than bench/x11_floor. Each count must also be the same
# on a second run. Run inside tests/x11/session.
#   round_trips.sh LIBTRIPCOUNT X11_FLOOR CLEARSWAP DEMO
set -euo pipefail
[[ $# -eq 4 ]] || { echo "usage: round_trips.sh LIBTRIPCOUNT X11_FLOOR CLEARSWAP DEMO" >&2; exit 2; }
lib=$1
dir=$(mktemp -d /tmp/tarnwick-trips.XXXXXX)
trap 'rm -rf "$dir"' EXIT

# A sanitizer build's runtime wants to be loaded first; the counter before it
# is harmless (it allocates nothing), so the check of the order is off.
trips() {
    rm -f "$dir/trips"
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
        LD_PRELOAD=$lib TW_TRIP_FILE=$dir/trips TW_TRIP_EXIT=1 timeout 30 "$1" </dev/null >/dev/null 2>"$dir/err" || true
    [[ -s $dir/trips ]] && awk '/^round-trips/ { print $2 }' "$dir/trips"
    return 0
}

failed=0
floor=$(trips "$2")
[[ -n $floor ]] || { echo "the floor never reached its first swap"; cat "$dir/err"; exit 1; }
echo "x11_floor: $floor round trips"
for program in "$3" "$4"; do
    name=$(basename "$program")
    first=$(trips "$program") second=$(trips "$program")
    echo "$name: $first round trips (again: $second), at most $((floor + 3))"
    if [[ -z $first ]]; then
        echo "  $name never reached its first swap"; cat "$dir/err"; failed=1
    elif ((first > floor + 3)); then
        echo "  $name: $first round trips, more than the floor's $floor + 3"; failed=1
    fi
    [[ $first == "$second" ]] || { echo "  $name: the count changed between runs"; failed=1; }
done
exit "$failed"
