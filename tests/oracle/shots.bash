# One run of the demo for the oracle (oracle.sh runs this once per build and
# switch combination, with TW_BACKEND naming the build): starts it with the
# switches given after OUT, and saves three shots of its client area in the
# directory OUT: start.png, the first frame; left.png, after a left drag;
# right.png, after a right drag that follows it. Then "q" must end it with
# status 0 and nothing on standard error.
#   bash shots.bash OUT [SWITCHES...]
#
# The drags are made the same for both builds, motion event by motion
# event. The demo adds each motion's step to its camera, and a step of the
# right drag (a tenth of a unit per pixel) is not exact in float: two
# motions taken as one, as a platform may merge pending pointer motions
# (Windows keeps only the latest), give a slightly different distance, and
# so a picture a few pixels off. So each drag is a press, a few single
# pointer moves of the same size, and the release, and the next move is sent
# only once the picture has changed: the demo has then taken the move
# before it, and nothing is left to merge.
#
# The frames are counted (count_swaps in demo_session.bash): after the
# first frame the demo rests, and from then on it presents exactly one
# frame per move and none for anything else (a press, a release, the
# pointer's way back to the centre), up to its end.
: "${TW_SOURCE:?}"
out=${1:?usage: shots.bash OUT [SWITCHES...]}
shift
count_swaps=1
# shellcheck source=../e2e/demo_session.bash
source "$TW_SOURCE/tests/e2e/demo_session.bash"

# drag NAME BUTTON STEPS DX DY: from the centre, STEPS moves of (DX, DY)
# with button BUTTON held, each one frame; NAME.png is the last move's
# picture. The release draws nothing: the next count says so.
drag() {
    local name=$1 button=$2 steps=$3 dx=$4 dy=$5 cx=$((WX + WW / 2)) cy=$((WY + WH / 2)) i
    local before=$session_dir/$name-0.png
    xdotool mousemove "$cx" "$cy"
    client_shot "$before"
    xdotool mousedown "$button"
    for ((i = 1; i <= steps; i++)); do
        xdotool mousemove $((cx + i * dx)) $((cy + i * dy))
        shot_changed_from "$session_dir/$name-$i.png" "$before" || return 1
        frames=$((frames + 1))
        expect_swaps "$name, move $i" "$frames" || return 1
        before=$session_dir/$name-$i.png
    done
    xdotool mouseup "$button"
    cp "$before" "$out/$name.png"
}

mkdir -p "$out"
demo_start "$@"
expect_default_size || exit 1
first_frame "$out/start.png" || exit 1
# A picture that stands still: the demo comes to rest, and what it rests on
# is the first frame.
demo_at_rest 20 || exit 1
frames=$rest_frames
client_shot "$session_dir/start-again.png"
alike "$out/start.png" "$session_dir/start-again.png" || { fail "the first frame was followed by another"; exit 1; }

# Half a degree per pixel: 30 degrees round and 12.5 up; a tenth of a unit per
# pixel: 3.5 units farther, in steps of 0.7.
drag left 1 5 12 5 || exit 1
drag right 3 5 0 7 || exit 1

xdotool key q
demo_expect_clean_exit "q after the drags"
# The count is complete now: no frame after the last move, for the release
# or the key.
expect_swaps "after the last move" "$frames" 0
echo "frames presented: $rest_frames up to the rest, then one per move, $frames in all"
exit $((failures > 0))
