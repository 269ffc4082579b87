#!/usr/bin/env bash
# The triangle's oracle: examples/triangle's first frame from the Windows
# build under Wine and from the native build, on the same X server with the
# same GL underneath (Mesa's llvmpipe), must be the same in every pixel.
# Each run is tests/e2e/triangle.sh, which also judges the picture itself.
#   TW_WINE_DIR=... TW_SOURCE=... triangle.sh WINDOWS-TRIANGLE.exe NATIVE-TRIANGLE
# The shots are kept in $TW_ORACLE_OUT (default: a directory of their own
# that goes when they matched).
set -euo pipefail

: "${TW_WINE_DIR:?}" "${TW_SOURCE:?}"
[[ $# -eq 2 ]] || { echo "usage: triangle.sh WINDOWS-TRIANGLE.exe NATIVE-TRIANGLE" >&2; exit 2; }
for program in "$1" "$2"; do
    [[ -f $program ]] || { echo "FAIL: $program is missing (both the windows and the linux presets' builds are needed)" >&2; exit 1; }
done
out=${TW_ORACLE_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/tw-oracle-triangle.XXXXXX")}
mkdir -p "$out"

failures=0
for backend in WIN32 X11; do
    if [[ $backend == WIN32 ]]; then program=$1; else program=$2; fi
    TW_BACKEND=$backend TW_TRIANGLE=$program TW_BUILD=$(dirname "$program") TW_DEMO=$program \
        TW_TRIANGLE_SHOT=$out/$backend.png bash "$TW_SOURCE/tests/e2e/triangle.sh" ||
        { echo "FAIL: the run of $backend failed" >&2; failures=$((failures + 1)); }
done

if ((failures == 0)); then
    differ=$(compare -metric AE "$out/WIN32.png" "$out/X11.png" null: 2>&1 >/dev/null | cut -d' ' -f1 || true)
    echo "triangle, first frame: $differ pixels differ"
    [[ $differ == 0 ]] || failures=1
fi
if ((failures == 0)); then
    [[ -n ${TW_ORACLE_OUT:-} ]] || rm -rf "$out"
    echo "oracle: the native triangle is the Windows build's"
else
    echo "FAIL: shots in $out" >&2
fi
exit $((failures > 0))
