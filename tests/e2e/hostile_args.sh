#!/usr/bin/env bash
# Hostile command lines on the real platform: empty, non-ASCII, near-miss,
# very long and repeated arguments are ignored. Each run starts, draws the
# frame of the matching plain run pixel for pixel (the display mode decides
# the framebuffer, and so the picture), and ends on "q" with status 0 and
# nothing on standard error.
source "$(dirname "$0")/demo_session.bash"

# name, the run whose picture it must give, then the arguments.
run() {
    local name=$1 like=$2
    shift 2
    demo_start "$@"
    first_frame "$session_dir/$name.png" || true
    xdotool key q
    demo_expect_clean_exit "$name"
    if [[ $like != "$name" ]]; then
        local differ
        differ=$(pixels_differ "$session_dir/$like.png" "$session_dir/$name.png")
        [[ $differ == 0 ]] || fail "$name: $differ pixels differ from the $like run"
        echo "$name: $# arguments, the picture of the $like run"
    fi
}

# Words of 16000 characters: two of them and a switch come close to the
# 32767 characters a Windows command line can hold (past it nothing starts).
long=$(head -c 16000 /dev/zero | tr '\0' 'x')
run plain plain
run ms ms -ms
run near-misses plain "" "-MS" "--srgb" "-ms " " -srgb" "-msrgb" "-m" "/ms" "-srgb=1"
# NOTE: the program's argv is the command line converted to the ANSI code
# page with best-fit mapping, so look-alikes of ASCII ("\u2212ms" with a
# minus sign, "-\uff4ds" with a fullwidth m) arrive as "-ms" itself, under
# Wine as on Windows, and rightly act as the switch. These do not fold into
# a switch: a no-break space stays 0xA0, a Cyrillic letter, bytes that are
# not UTF-8 and a combining accent become other bytes.
run non-ascii plain $'-ms\xc2\xa0' $'-\xd0\xbcs' $'\xff\xfe' $'-srgb\xcc\x81' $'\xc3\xa9-ms'
run long ms "$long" "-ms$long" -ms
run repeated ms -ms -ms "" -ms -MS -ms

((failures == 0))
