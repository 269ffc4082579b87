#!/usr/bin/env bash
# An example's Wayland oracle: the first frame of one of the examples with a
# picture of their own (examples/triangle's 3.3 core context with shaders,
# examples/modern-teapot's core debug context with the depth test) from the
# X11 build on the Xvfb of $TW_X_DIR and from the Wayland build on the sway
# of $TW_WL_DIR, both over Mesa's llvmpipe, must be the same in every pixel.
# Each run is the example's own end-to-end script, tests/e2e/NAME.sh, which
# also judges the picture itself. The two programs may be one, from the
# build with both backends: each run is then on the window system it names
# (tests/e2e/demo_session.bash).
#   TW_X_DIR=... TW_WL_DIR=... TW_SOURCE=... wayland_example.sh NAME X11-PROGRAM WAYLAND-PROGRAM
# The shots are kept in $TW_ORACLE_OUT (default: a directory of their own
# that goes when they matched).
set -euo pipefail

: "${TW_X_DIR:?}" "${TW_WL_DIR:?}" "${TW_SOURCE:?}"
[[ $# -eq 3 ]] || { echo "usage: wayland_example.sh NAME X11-PROGRAM WAYLAND-PROGRAM" >&2; exit 2; }
name=$1
script=$TW_SOURCE/tests/e2e/$name.sh
[[ -f $script ]] || { echo "FAIL: no end-to-end script $script" >&2; exit 2; }
declare -A program=([X11]=$2 [WAYLAND]=$3) session=([X11]=$TW_X_DIR [WAYLAND]=$TW_WL_DIR)
for p in "$2" "$3"; do
    [[ -f $p ]] || { echo "FAIL: $p is missing (the X11 and the Wayland builds are needed)" >&2; exit 1; }
done
out=${TW_ORACLE_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/tw-oracle-wl-$name.XXXXXX")}
mkdir -p "$out"

failures=0
for backend in X11 WAYLAND; do
    p=${program[$backend]}
    env -u DISPLAY -u WAYLAND_DISPLAY TW_BACKEND=$backend \
        TW_WINE_DIR=${session[$backend]} TW_BUILD="$(dirname "$(dirname "$p")")" TW_DEMO=$p TW_EXAMPLE=$p \
        TW_EXAMPLE_SHOT=$out/$backend.png bash "$script" ||
        { echo "FAIL: the run of $backend failed" >&2; failures=$((failures + 1)); }
done

if ((failures == 0)); then
    differ=$(compare -metric AE "$out/X11.png" "$out/WAYLAND.png" null: 2>&1 >/dev/null | cut -d' ' -f1 || true)
    echo "$name, first frame: $differ pixels differ"
    [[ $differ == 0 ]] || failures=1
fi
if ((failures == 0)); then
    [[ -n ${TW_ORACLE_OUT:-} ]] || rm -rf "$out"
    echo "oracle: the Wayland $name is the X11 build's"
else
    echo "FAIL: shots in $out" >&2
fi
exit $((failures > 0))
