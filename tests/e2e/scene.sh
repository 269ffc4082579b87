#!/usr/bin/env bash
# The whole scene on the real platform: one screenshot of the client area,
# checked region by region against where the default camera puts each object
# (cube left with its lit front face and dark right side, cone right, sphere
# in the torus's hole in the centre, teapot in front, floor below, black
# above), then "q" ends the program with status 0 and nothing on stderr.
set -euo pipefail
: "${TW_WINE_DIR:?}" "${TW_DEMO:?}" "${TW_SOURCE:?}"
# shellcheck disable=SC1091
source "$TW_WINE_DIR/env"

work=$(mktemp -d "${TMPDIR:-/tmp}/tw-e2e-scene.XXXXXX")
wine "$TW_DEMO" </dev/null >"$work/stdout" 2>"$work/stderr" &
pid=$!  # wine replaces itself with the Windows process
trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT

fail() {
    echo "scene: $*" >&2
    echo "scene: screenshots and outputs kept in $work" >&2
    exit 1
}

geometry=$("$TW_SOURCE/tools/wine-window" "$TW_WINE_DIR" "tarnwick test" 60) || fail "no window"
read -r x y w h <<<"$geometry"
[[ $w == 1024 && $h == 768 ]] || fail "client area ${w}x${h}, not 1024x768"

shot() { import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$1"; }
# Mean and standard deviation of the grey level (0 to 1) in a WxH+X+Y box.
region() { convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean] %[fx:standard_deviation]\n' info:; }

# The window maps before its first frame is presented: wait until something
# is drawn and two screenshots in a row agree.
for ((i = 0; ; i++)); do
    ((i < 100)) || fail "nothing was drawn, or the picture never stood still"
    sleep 0.2
    shot "$work/scene.png"
    read -r mean _ < <(region "$work/scene.png" "${w}x${h}+0+0")
    if [[ -f $work/previous.png ]] && awk -v m="$mean" 'BEGIN { exit !(m > 0.01) }' &&
        [[ $(compare -metric AE "$work/scene.png" "$work/previous.png" null: 2>&1) == 0 ]]; then
        break
    fi
    mv "$work/scene.png" "$work/previous.png"
done

# name, box in client pixels, lowest and highest mean grey, most deviation
# (flat faces lit by the one directional light are a single grey; curved
# surfaces are shaded but never black or floor-grey throughout).
failures=0
while read -r name box lo hi spread; do
    read -r mean deviation < <(region "$work/scene.png" "$box")
    if ! awk -v m="$mean" -v d="$deviation" -v lo="$lo" -v hi="$hi" -v s="$spread" \
        'BEGIN { exit !(m >= lo && m <= hi && (d == "-nan" || d == "nan" || d <= s)) }'; then
        echo "scene: $name at $box: grey $mean (deviation $deviation), wanted $lo..$hi (deviation <= $spread)" >&2
        failures=$((failures + 1))
    fi
done <<'REGIONS'
sky-above 1024x200+0+0 0 0.005 0.01
floor-front-left 100x60+60+680 0.44 0.50 0.01
floor-front-right 80x50+900+650 0.44 0.50 0.01
floor-left-of-cube 60x20+60+500 0.44 0.50 0.01
cube-front-face 40x40+200+380 0.60 0.78 0.01
cube-right-side 10x60+327+330 0 0.15 0.05
cube-top 40x20+200+300 0.40 0.55 0.01
above-cube 80x40+190+230 0 0.005 0.01
cone-face 40x40+740+400 0.60 1.00 0.08
cone-left-of-apex 40x40+700+260 0 0.005 0.01
cone-right-of-apex 40x20+820+270 0 0.005 0.01
sphere 30x30+497+370 0.60 1.00 0.10
torus-left 30x30+395+360 0.45 1.00 0.15
torus-right 30x30+600+360 0.45 1.00 0.15
torus-top 40x14+492+262 0.45 1.00 0.15
above-torus 60x30+482+200 0 0.005 0.01
teapot-body 60x50+480+640 0.60 1.00 0.08
teapot-left-of-handle 40x30+240+560 0.44 0.50 0.01
REGIONS
((failures == 0)) || fail "$failures region(s) wrong"

xdotool mousemove $((x + 60)) $((y + 700)) click 1
sleep 0.3
xdotool key q
status=0
wait "$pid" || status=$?
trap - EXIT
((status == 0)) || fail "exit status $status after q"
[[ ! -s $work/stderr ]] || fail "stderr: $(cat "$work/stderr")"
rm -rf "$work"
echo "scene: all regions as expected"
