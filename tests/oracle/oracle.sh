#!/usr/bin/env bash
# The oracle: the native demo draws the Windows build's picture pixel for
# pixel. On the X server of the Wine of $TW_WINE_DIR (tools/wine-up), with
# the same GL underneath both (Mesa's llvmpipe: Wine's opengl32 passes the
# calls on to it), each build runs in turn with each of the four switch
# combinations and the same input (shots.bash): its client area is shot at
# the first frame, after a left drag and after a right drag, and each of
# those twelve shots of the native build must equal the Windows build's in
# every pixel.
#   TW_WINE_DIR=... TW_SOURCE=... oracle.sh WINDOWS-DEMO.exe NATIVE-DEMO
# The shots are kept in $TW_ORACLE_OUT (default: a directory of their own
# that goes when every case matched).
set -euo pipefail

: "${TW_WINE_DIR:?}" "${TW_SOURCE:?}"
[[ $# -eq 2 ]] || { echo "usage: oracle.sh WINDOWS-DEMO.exe NATIVE-DEMO" >&2; exit 2; }
windows_demo=$1
native_demo=$2
for program in "$windows_demo" "$native_demo"; do
    [[ -f $program ]] || { echo "FAIL: $program is missing (both the windows and the linux presets' builds are needed)" >&2; exit 1; }
done
[[ -n $(sed -n 's/^export WINEPREFIX=//p' "$TW_WINE_DIR/env") ]] ||
    { echo "FAIL: $TW_WINE_DIR has no Wine prefix (made by wine-up without --x-only)" >&2; exit 1; }

out=${TW_ORACLE_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/tw-oracle.XXXXXX")}
mkdir -p "$out"
failures=0

declare -A switches=([plain]="" [ms]="-ms" [srgb]="-srgb" [ms_srgb]="-ms -srgb")
runs=(plain ms srgb ms_srgb)
for run in "${runs[@]}"; do
    for backend in WIN32 X11; do
        if [[ $backend == WIN32 ]]; then demo=$windows_demo; else demo=$native_demo; fi
        # shellcheck disable=SC2086  # the switches are separate arguments
        if ! TW_BACKEND=$backend TW_DEMO=$demo bash "$TW_SOURCE/tests/oracle/shots.bash" \
            "$out/$run/$backend" ${switches[$run]}; then
            echo "FAIL: ${switches[$run]:-no switch}: the run of $backend gave no shots to compare" >&2
            failures=$((failures + 1))
        fi
    done
done

# Differing pixels between two images, or "none" when there is nothing to compare.
pixels_differ() {
    [[ -f $1 && -f $2 ]] || { echo none; return; }
    compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true
}

for run in "${runs[@]}"; do
    for shot in start left right; do
        differ=$(pixels_differ "$out/$run/WIN32/$shot.png" "$out/$run/X11/$shot.png")
        echo "${switches[$run]:-no switch}, $shot: $differ pixels differ"
        [[ $differ == 0 ]] || failures=$((failures + 1))
    done
done

if ((failures == 0)); then
    [[ -n ${TW_ORACLE_OUT:-} ]] || rm -rf "$out"
    echo "oracle: the native picture is the Windows build's in all twelve cases"
else
    echo "FAIL: $failures of the cases differ or were not run; shots in $out" >&2
fi
exit $((failures > 0))
