#!/usr/bin/env bash
# The toolkit against a compositor that misbehaves (tests/wayland/rogue:
# wl-rogue), one case per run, each with a runtime directory of its own:
# what the compositor saw the client commit (its buffers' sizes) and what
# the client said (its resize callback, its end) are compared line for
# line with the case's expectation, and so are the client's status and
# standard error.
#   rogue.sh ROGUE CLIENT DEMO CASE
set -euo pipefail
rogue=${1:?usage: rogue.sh ROGUE CLIENT DEMO CASE} client=${2:?} demo=${3:?} case=${4:?}

# name | program and arguments | wl-rogue's options and steps | what wl-rogue
# prints | what the client prints (\n between; "...\n" first: its last lines
# only) | status | standard error
cases=(
    # 0 by 0 or one length 0: the client chooses, and keeps the size the
    # program asked for.
    "keep|client|configure 500 400 configure 0 0 configure 500 0 configure 0 400 close|shown 320x240\nconfigure 500 400: buffer 500x400\nconfigure 0 0: buffer 320x240\nconfigure 500 0: buffer 500x240\nconfigure 0 400: buffer 320x400\nclose: client gone|resize 500 400\nresize 320 240\nresize 500 240\nresize 320 400\nend|0|"
    # Huge lengths are held to what the one 1280 x 1024 output holds,
    # negative ones count as 0.
    "huge|client|configure 1073741824 1073741824 configure 2147483647 100 configure 100 2147483647 configure -5 -7 configure -2147483648 -1 close|shown 320x240\nconfigure 1073741824 1073741824: buffer 1280x1024\nconfigure 2147483647 100: buffer 1280x100\nconfigure 100 2147483647: buffer 100x1024\nconfigure -5 -7: buffer 320x240\nconfigure -2147483648 -1: buffer 320x240\nclose: client gone|resize 1280 1024\nresize 1280 100\nresize 100 1024\nresize 320 240\nend|0|"
    # A program that asked for more than the screen may have it.
    "huge-asked|client 2000 1500|configure 1073741824 1073741824 configure 3000 1000 close|shown 2000x1500\nconfigure 1073741824 1073741824: buffer 2000x1500\nconfigure 3000 1000: buffer 2000x1000\nclose: client gone|resize 2000 1000\nend|0|"
    # No output announced: no more than the program asked for.
    "no-output|client|-no-output configure 1073741824 1073741824 configure 200 100 close|shown 320x240\nconfigure 1073741824 1073741824: buffer 320x240\nconfigure 200 100: buffer 200x100\nclose: client gone|resize 200 100\nend|0|"
    # Outputs of the widest modes: their sum is no wider than 16384.
    "wide-outputs|client|-output 2147483647x1024 -output 2147483647x1024 configure 20000 500 close|shown 320x240\nconfigure 20000 500: buffer 16384x500\nclose: client gone|resize 16384 500\nend|0|"
    # A thousand configures at once: each acked, the last one's size kept.
    "storm|client|storm 1000 close|shown 320x240\nstorm 1000: 1000 acks, buffer 640x480\nclose: client gone|...\nresize 640 480\nend|0|"
    # The demo under the same storm, then closed.
    "demo-storm|demo|storm 1000 close|shown 1024x768\nstorm 1000: 1000 acks, buffer 640x480\nclose: client gone||0|"
    # The connection closed under the client: the one message, status 1.
    "drop|client|configure 500 400 drop|shown 320x240\nconfigure 500 400: buffer 500x400\ndrop|resize 500 400|1|Lost the connection to the Wayland display"
    "demo-drop|demo|configure 1073741824 1073741824 drop|shown 1024x768\nconfigure 1073741824 1073741824: buffer 1280x1024\ndrop||1|Lost the connection to the Wayland display"
)

row=
for c in "${cases[@]}"; do [[ ${c%%|*} == "$case" ]] && row=$c; done
[[ -n $row ]] || { echo "rogue.sh: no case $case" >&2; exit 2; }
IFS='|' read -r _ program steps want_rogue want_client want_status want_stderr <<<"$row"
read -r -a program <<<"$program"
case ${program[0]} in
client) program[0]=$client ;;
demo) program[0]=$demo ;;
esac
read -r -a steps <<<"$steps"
# wl-rogue's options come before its socket, the steps after it.
options=()
while [[ ${steps[0]} == -* ]]; do
    n=1
    [[ ${steps[0]} == -output ]] && n=2
    options+=("${steps[@]:0:n}")
    steps=("${steps[@]:n}")
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/tw-wl-rogue.XXXXXX")
chmod 0700 "$dir"
rogue_pid="" client_pid="" failures=0
fail() {
    printf 'FAIL: %b\n' "$*" >&2
    failures=$((failures + 1))
}
finish() {
    [[ -z $client_pid ]] || kill -KILL "$client_pid" 2>/dev/null || true
    [[ -z $rogue_pid ]] || kill -KILL "$rogue_pid" 2>/dev/null || true
    if ((failures == 0)); then rm -rf "$dir"; else echo "files kept in $dir" >&2; fi
}
trap finish EXIT

XDG_RUNTIME_DIR=$dir "$rogue" "${options[@]}" rogue-0 "${steps[@]}" >"$dir/rogue.out" 2>"$dir/rogue.err" &
rogue_pid=$!
for ((i = 0; i < 200; i++)); do
    [[ -S $dir/rogue-0 ]] && break
    sleep 0.01
done
[[ -S $dir/rogue-0 ]] || { fail "wl-rogue does not listen"; exit 1; }

env -u DISPLAY XDG_RUNTIME_DIR=$dir WAYLAND_DISPLAY=rogue-0 "${program[@]}" </dev/null \
    >"$dir/client.out" 2>"$dir/client.err" &
client_pid=$!

# Both end by themselves within 30 s; the rogue, which waits for the client
# to go, at most 30 s after it.
waited() {
    local pid=$1 i
    for ((i = 0; i < 300; i++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}
if ! waited "$client_pid"; then
    fail "the client still runs after 30 s"
    kill -KILL "$client_pid" 2>/dev/null || true
fi
status=0
wait "$client_pid" || status=$?
client_pid=
if ! waited "$rogue_pid"; then
    fail "wl-rogue still runs after 30 s"
    kill -KILL "$rogue_pid" 2>/dev/null || true
fi
rogue_status=0
wait "$rogue_pid" || rogue_status=$?
rogue_pid=

((rogue_status == 0)) || fail "wl-rogue ended with status $rogue_status"
cmp -s <(printf '%b\n' "$want_rogue") "$dir/rogue.out" ||
    fail "the compositor saw:\n$(cat "$dir/rogue.out")\nexpected:\n$(printf '%b' "$want_rogue")"
# The client's whole output, or its last lines where the expectation
# starts with "...". The toolkit's first pass tells the resize callback
# the size the window opened at, unless a configure changed it first: that
# line, when it comes, is left out.
opened=$(sed -n 's/^shown \([0-9]*\)x\([0-9]*\)$/resize \1 \2/p' "$dir/rogue.out")
got_client=$(awk -v opened="$opened" 'NR > 1 || $0 != opened' "$dir/client.out")
if [[ $want_client == ...* ]]; then
    want_client=${want_client#...\\n}
    got_client=$(tail -n "$(printf '%b' "$want_client" | grep -c .)" "$dir/client.out")
fi
[[ $got_client == "$(printf '%b' "$want_client")" ]] ||
    fail "the client printed:\n$got_client\nexpected:\n$(printf '%b' "$want_client")"
((status == want_status)) || fail "the client's status $status, expected $want_status"
if [[ -n $want_stderr ]]; then
    cmp -s <(printf '%s\n' "$want_stderr") "$dir/client.err" ||
        fail "standard error \"$(head -c 300 "$dir/client.err")\", expected \"$want_stderr\" and a newline"
else
    [[ ! -s $dir/client.err ]] || fail "standard error \"$(head -c 300 "$dir/client.err")\", expected nothing"
fi
echo "$case: status $status, the compositor saw $(grep -c . "$dir/rogue.out") lines as expected"
exit $((failures > 0))
