#!/usr/bin/env bash
# The Wayland oracle: the Wayland demo draws the X11 demo's picture pixel for
# pixel. The X11 build runs on the Xvfb of $TW_X_DIR (tools/wine-up
# --x-only), the Wayland build on the sway of $TW_WL_DIR (tools/wayland-up),
# both over Mesa's llvmpipe; each runs in turn with each of the four switch
# combinations and the same input (shots.bash): its client area is shot at
# the first frame, after a left drag and after a right drag, and each of
# those twelve shots of the Wayland build must equal the X11 build's in
# every pixel.
#   TW_X_DIR=... TW_WL_DIR=... TW_SOURCE=... TW_BUILD=... wayland.sh X11-DEMO WAYLAND-DEMO
# The shots are kept in $TW_ORACLE_OUT (default: a directory of their own
# that goes when every case matched).
set -euo pipefail

: "${TW_X_DIR:?}" "${TW_WL_DIR:?}" "${TW_SOURCE:?}" "${TW_BUILD:?}"
[[ $# -eq 2 ]] || { echo "usage: wayland.sh X11-DEMO WAYLAND-DEMO" >&2; exit 2; }
declare -A demo=([X11]=$1 [WAYLAND]=$2) session=([X11]=$TW_X_DIR [WAYLAND]=$TW_WL_DIR)
for program in "${demo[@]}"; do
    [[ -f $program ]] || { echo "FAIL: $program is missing (the X11 and the Wayland builds are needed)" >&2; exit 1; }
done

out=${TW_ORACLE_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/tw-oracle-wayland.XXXXXX")}
mkdir -p "$out"
failures=0

declare -A switches=([plain]="" [ms]="-ms" [srgb]="-srgb" [ms_srgb]="-ms -srgb")
runs=(plain ms srgb ms_srgb)
for run in "${runs[@]}"; do
    for backend in X11 WAYLAND; do
        # Each session's own environment: the X11 run must not see the
        # compositor, nor the Wayland run the X server.
        # shellcheck disable=SC2086  # the switches are separate arguments
        # The build directory is the program's own: its swap counter is there.
        if ! env -u DISPLAY -u WAYLAND_DISPLAY TW_BACKEND=$backend TW_DEMO=${demo[$backend]} \
            TW_WINE_DIR=${session[$backend]} TW_BUILD="$(dirname "${demo[$backend]}")" \
            bash "$TW_SOURCE/tests/oracle/shots.bash" \
            "$out/$run/$backend" ${switches[$run]}; then
            echo "FAIL: ${switches[$run]:-no switch}: the run of $backend gave no shots to compare" >&2
            failures=$((failures + 1))
        fi
    done
done

pixels_differ() {
    [[ -f $1 && -f $2 ]] || { echo none; return; }
    compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true
}

for run in "${runs[@]}"; do
    for shot in start left right; do
        differ=$(pixels_differ "$out/$run/X11/$shot.png" "$out/$run/WAYLAND/$shot.png")
        echo "${switches[$run]:-no switch}, $shot: $differ pixels differ"
        [[ $differ == 0 ]] || failures=$((failures + 1))
    done
done

if ((failures == 0)); then
    [[ -n ${TW_ORACLE_OUT:-} ]] || rm -rf "$out"
    echo "oracle: the Wayland picture is the X11 build's in all twelve cases"
else
    echo "FAIL: $failures of the cases differ or were not run; shots in $out" >&2
fi
exit $((failures > 0))
