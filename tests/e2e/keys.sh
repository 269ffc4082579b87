#!/usr/bin/env bash
# The quitting keys end the demo with status 0 and nothing on standard error;
# Alt+F4, a system key the toolkit consumes, leaves it running.
source "$(dirname "$0")/demo_session.bash"

for keys in q shift+q Escape; do
    demo_start
    xdotool key "$keys"
    demo_expect_clean_exit "$keys"
    echo "$keys: ended, status 0"
done

demo_start
xdotool key alt+F4
sleep 3
if demo_running && geometry 2 >/dev/null; then
    echo "alt+F4: still running, window still mapped"
else
    fail "alt+F4 ended the demo or unmapped its window"
fi
xdotool key q
demo_expect_clean_exit "q after alt+F4"

exit $((failures > 0))
