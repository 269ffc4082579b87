#!/usr/bin/env bash
# The demo end to end under Wine: it opens its 1024 x 768 window, draws the
# lit floor below a black sky, and ends with status 0 and nothing on either
# standard stream when its window is asked to close with WM_CLOSE, as its
# close button would. The client area's screenshot is kept as
# $TW_BUILD/demo.png.
set -euo pipefail

: "${TW_WINE_DIR:?}" "${TW_DEMO:?}" "${TW_SOURCE:?}" "${TW_BUILD:?}"
# shellcheck disable=SC1091
source "$TW_WINE_DIR/env"
tools=$TW_SOURCE/tools
post_close=$TW_BUILD/post_close.exe
shot=$TW_BUILD/demo.png
work=$(mktemp -d "${TMPDIR:-/tmp}/tw-e2e-demo-floor.XXXXXX")
failures=0
runner=

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# A demo still running on the way out is ours to end; the files stay when
# something failed.
finish() {
    if [[ -n $runner ]] && kill -0 "$runner" 2>/dev/null; then
        kill "$runner" 2>/dev/null || true
        wait "$runner" 2>/dev/null || true
    fi
    if ((failures == 0)); then rm -rf "$work"; else echo "files kept in $work" >&2; fi
}
trap finish EXIT

[[ -f $post_close ]] || { fail "$post_close is missing (built by the Windows build)"; exit 1; }

OUT=$work/stdout ERR=$work/stderr "$tools/wine-exec" "$TW_WINE_DIR" --timeout 120 "$TW_DEMO" &
runner=$!
if ! geometry=$("$tools/wine-window" "$TW_WINE_DIR" "tarnwick test" 60); then
    fail "no window"
    exit 1
fi
read -r x y w h <<<"$geometry"
[[ $w == 1024 && $h == 768 ]] || fail "client area ${w}x${h}, expected 1024x768"

# True when the awk expression over r, g, b, v holds.
holds() { awk -v r="${r:-0}" -v g="${g:-0}" -v b="${b:-0}" -v v="${v:-0}" "BEGIN { exit !($1) }"; }

# Pixel statistics of a region of the client-area shot: WxH+X+Y.
region_stat() { convert "$shot" -crop "$1" +repage -format "$2" info:; }

# The first frame may take a moment after the window maps: wait until the
# floor shows, then take the shot that is judged and kept.
floor_left=180x100+20+650    # the near corners of the floor, clear of every
floor_right=180x100+824+650  # object the scene puts on it
for ((i = 0; i < 100; i++)); do
    import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot"
    [[ $(region_stat "$floor_left" '%[fx:mean>0.2]') == 1 ]] && break
    sleep 0.1
done
sleep 0.5
import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot"
cp "$shot" "$work/demo.png"

# Above the floor's far edge (row 325 of 768 from the default camera) and
# above every object lies only the clear colour: black.
sky=$(region_stat "${w}x190+0+0" '%[fx:maxima]')
v=$sky holds 'v <= 0.02' || fail "the upper part is not black (brightest channel $sky)"

# The floor faces the directional light from (-1, 2, 3): with the default
# material and light that is about 0.04 + 0.8 * 2/sqrt(14) = 0.468 in every
# channel, uniform across the floor.
for region in "$floor_left" "$floor_right"; do
    read -r r g b sd <<<"$(region_stat "$region" '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b] %[fx:standard_deviation]')"
    echo "floor $region: r $r g $g b $b, deviation $sd"
    holds 'r > 0.40 && r < 0.55' || fail "floor $region is not lit grey (red $r)"
    holds '(r - g)^2 < 0.0004 && (r - b)^2 < 0.0004' || fail "floor $region is not grey (r $r g $b)"
    v=$sd holds 'v < 0.02' || fail "floor $region is not evenly lit (deviation $sd)"
done

# Close it the way the close button does: WM_CLOSE to the window.
if ! OUT=$work/close.stdout ERR=$work/close.stderr \
    "$tools/wine-exec" "$TW_WINE_DIR" --timeout 30 "$post_close" Tarnwick "tarnwick test"; then
    fail "post_close: $(cat "$work/close.stderr")"
fi
status=0
wait "$runner" || status=$?
runner=
((status == 0)) || fail "exit status $status after WM_CLOSE"
[[ ! -s $work/stderr ]] || fail "standard error: $(head -c 300 "$work/stderr")"
[[ ! -s $work/stdout ]] || fail "standard output: $(head -c 300 "$work/stdout")"
echo "demo: window ${w}x${h} at $x,$y, sky $sky, exit status $status; screenshot $shot"

exit $((failures > 0))
