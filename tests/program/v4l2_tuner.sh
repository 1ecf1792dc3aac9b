#!/usr/bin/env bash
# The program with the tests' fake V4L2 radio preloaded: a transmitter at
# /dev/radio0, passed over with a line, and a receiver in 62.5 Hz units at
# /dev/radio1 that seeks stations itself. Muted, it finds the fake's three
# stations on the air before the press, which says so in one line; they sit
# on the show's first three frequencies, which it is then given in order. It
# is muted when SIGTERM ends the show; unplugged mid-show, it costs one line
# and the show goes on to its statistics line.
set -euo pipefail
source "$(dirname "$0")/common.bash"

preload_fake_v4l2_radio
export RADIOSHOW_FAKE_RADIO_SEEK=1

# The frequencies the receiver was given from the show's first station on.
given() {
  sed -n '/^frequency 1644800$/,$p' "$log" 2>/dev/null | grep '^frequency' || true
}
stations_given() {
  [ "$(given | wc -l)" -ge "$1" ]
}
# Three stations found, and the seek that finds nothing more.
scan_ended() {
  [ "$(grep -c '^seek' "$log" 2>/dev/null)" -ge 4 ]
}
gone_told() {
  grep -qF "the FM tuner /dev/radio1 has gone" "$errors"
}

start_show_on_radio() {
  rm -f "$log" "$scratch/gone"
  start_show
  wait_for_window
  wait_for_line "loaded everything: waiting for user action"
  waiting_on=$pid wait_for "the scan of the band" 30 scan_ended
  press_radio
  wait_for_line "activating radio"
}

start_show_on_radio
grep -qF "/dev/radio0 passed over: a radio transmitter" "$errors" || fail "no line passing over the transmitter"
[ "$(head -n 1 "$log")" = "mute 1" ] || fail "the tuner was not muted first for the scan: $(head -n 1 "$log")"
waiting_on=$pid wait_for "the third station given to the tuner" 30 stations_given 3
kill -s TERM "$pid"
wait_for_exit 30
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
stations=$(given | head -n 3 | tr '\n' ' ')
[ "$stations" = "frequency 1644800 frequency 1492800 frequency 1699200 " ] \
  || fail "the tuner was not given 102.8, 93.3 and 106.2 MHz in 62.5 Hz units: $stations"
[ "$(grep '^mute' "$log" | tail -n 1)" = "mute 1" ] || fail "the tuner was left unmuted: $(grep '^mute' "$log" | tr '\n' ' ')"
grep -qx "radioshow: 3 stations on the air" "$errors" || fail "no line at the press naming the 3 stations found"
echo "given: $stations; muted at the end"

start_show_on_radio
waiting_on=$pid wait_for "the second station given to the tuner" 30 stations_given 2
touch "$scratch/gone"
waiting_on=$pid wait_for "the line saying the tuner has gone" 30 gone_told
kill -0 "$pid" 2>/dev/null || fail "the program ended when the tuner went"
kill -s TERM "$pid"
wait_for_exit 30
[ "$status" -eq 0 ] || fail "exit status $status after the tuner went"
[ "$(grep -c "has gone" "$errors")" -eq 1 ] || fail "more than one line about the tuner that went"
grep -q "^time elapsed: [0-9]*, fps: [0-9]*$" "$output" || fail "no statistics line after the tuner went"
echo "unplugged: one line, the show went on to its statistics"
