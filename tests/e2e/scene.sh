#!/usr/bin/env bash
# The whole scene on the real platform: one screenshot of the client area,
# checked region by region against where the default camera puts each object
# (cube left with its lit front face and dark right side, cone right, sphere
# in the torus's hole in the centre, teapot in front, floor below, black
# above), then "q" ends the program with status 0 and nothing on stderr.
source "$(dirname "$0")/demo_session.bash"

# Mean and standard deviation of the grey level (0 to 1) in a WxH+X+Y box.
region() { convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean] %[fx:standard_deviation]\n' info:; }

demo_start
expect_default_size || exit 1
scene=$session_dir/scene.png
first_frame "$scene" || exit 1

# name, box in client pixels, lowest and highest mean grey, most deviation
# (flat faces lit by the one directional light are a single grey; curved
# surfaces are shaded but never black or floor-grey throughout).
while read -r name box lo hi spread; do
    read -r mean deviation < <(region "$scene" "$box")
    if ! awk -v m="$mean" -v d="$deviation" -v lo="$lo" -v hi="$hi" -v s="$spread" \
        'BEGIN { exit !(m >= lo && m <= hi && (d == "-nan" || d == "nan" || d <= s)) }'; then
        fail "$name at $box: grey $mean (deviation $deviation), wanted $lo..$hi (deviation <= $spread)"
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
((failures == 0)) && echo "scene: all regions as expected"

xdotool key q
demo_expect_clean_exit "q"
exit $((failures > 0))
