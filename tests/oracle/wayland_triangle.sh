#!/usr/bin/env bash
# The triangle's Wayland oracle: examples/triangle's first frame (a 3.3 core
# context with shaders) from the X11 build on the Xvfb of $TW_X_DIR and from
# the Wayland build on the sway of $TW_WL_DIR, both over Mesa's llvmpipe,
# must be the same in every pixel. Each run is tests/e2e/triangle.sh, which
# also judges the picture itself.
#   TW_X_DIR=... TW_WL_DIR=... TW_SOURCE=... wayland_triangle.sh X11-TRIANGLE WAYLAND-TRIANGLE
# The shots are kept in $TW_ORACLE_OUT (default: a directory of their own
# that goes when they matched).
set -euo pipefail

: "${TW_X_DIR:?}" "${TW_WL_DIR:?}" "${TW_SOURCE:?}"
[[ $# -eq 2 ]] || { echo "usage: wayland_triangle.sh X11-TRIANGLE WAYLAND-TRIANGLE" >&2; exit 2; }
declare -A program=([X11]=$1 [WAYLAND]=$2) session=([X11]=$TW_X_DIR [WAYLAND]=$TW_WL_DIR)
for p in "$1" "$2"; do
    [[ -f $p ]] || { echo "FAIL: $p is missing (both the linux and the wayland presets' builds are needed)" >&2; exit 1; }
done
out=${TW_ORACLE_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/tw-oracle-wl-triangle.XXXXXX")}
mkdir -p "$out"

failures=0
for backend in X11 WAYLAND; do
    p=${program[$backend]}
    env -u DISPLAY -u WAYLAND_DISPLAY TW_BACKEND=$backend TW_WINE_DIR=${session[$backend]} \
        TW_BUILD="$(dirname "$(dirname "$p")")" TW_DEMO=$p \
        TW_EXAMPLE_SHOT=$out/$backend.png bash "$TW_SOURCE/tests/e2e/triangle.sh" ||
        { echo "FAIL: the run of $backend failed" >&2; failures=$((failures + 1)); }
done

if ((failures == 0)); then
    differ=$(compare -metric AE "$out/X11.png" "$out/WAYLAND.png" null: 2>&1 >/dev/null | cut -d' ' -f1 || true)
    echo "triangle, first frame: $differ pixels differ"
    [[ $differ == 0 ]] || failures=1
fi
if ((failures == 0)); then
    [[ -n ${TW_ORACLE_OUT:-} ]] || rm -rf "$out"
    echo "oracle: the Wayland triangle is the X11 build's"
else
    echo "FAIL: shots in $out" >&2
fi
exit $((failures > 0))
