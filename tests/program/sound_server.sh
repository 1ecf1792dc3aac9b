#!/usr/bin/env bash
# The radio heard through a real sound server: a private PulseAudio server
# with a null sink (own socket and runtime folder, no system services), the
# program played into it, the sink's monitor recorded. Checked from the
# recording: silence before the press; sound after "activating radio"; a
# change at each station step; more static at a weak station (93.3 MHz, the
# second of the show) than at a strong one (102.8 MHz, the first); silence
# once the window is closed; no dropout (3 ms or more of digital silence)
# while the show draws at 1920x1080 beside two busy processes. The show's end, "stopping radio" and the
# silence after it, is checked on the capture tool's rendering of the whole
# show, which takes its sound from the same tuner.
set -euo pipefail
source "$(dirname "$0")/common.bash"

runtime=$(mktemp -d)
server=""
recorder=""
pid=""
load=""
trap end_sound_test EXIT

start_sound_server speakers
record_speakers

bands=("sinc -300" "sinc 300-1200" "sinc 1200-5000" "sinc 5000-15000")
# The largest change, dB, in the level of any band between two stretches.
band_change() {
  local largest=0 band first second change
  for band in "${bands[@]}"; do
    first=$(level "$1" "$2" "$band")
    second=$(level "$3" "$4" "$band")
    change=$(echo "$first - $second" | bc | tr -d -)
    above "$change" "$largest" && largest=$change
  done
  echo "$largest"
}

# The restart row (second argument "restart"): the server ends 4 s into the
# radio and is back 3.5 s later (later than the one try of Qt's own sound plugin
# to connect again). It comes back at once on a socket of its own,
# and the recorder with it; the program's socket leads to it once the
# recorder runs, so that the recording holds the moment of the return.
# Checked: sound again within 2 s of it, counted in the recording's own
# samples; one line of the program's own on standard error for the loss and
# one for the return, none of Qt's; a show that closes as usual.
if [ "${2:-}" = restart ]; then
  ended() {
    ! kill -0 "$1" 2>/dev/null
  }
  reached() {
    [ "$(echo "$(now) >= $1" | bc)" -eq 1 ]
  }
  start_show
  wait_for_window
  wait_for_line "loaded everything: waiting for user action"
  press_radio
  wait_for_line "activating radio"
  pressed=$(now)
  waiting_on=$pid wait_for "4 s of radio" 30 reached "$pressed + 4"
  first=$(level "$(echo "$pressed + 1.5" | bc)" "$(echo "$pressed + 4" | bc)")
  above "$first" -40 || fail "no sound before the server went: $first dB"
  killed=$(date +%s.%N)
  kill "$server"
  wait_for "the sound server to end" 10 ended "$server"
  wait_for "the recorder to end with the server" 10 ended "$recorder"
  rm "$recording"
  sound_socket=again start_sound_server speakers
  record_speakers
  sleep "$(echo "wait = $killed + 3.5 - $(date +%s.%N); if (wait > 0) wait else 0" | bc)"
  ln -sf again "$runtime/native"
  returned=$(now)
  PULSE_SERVER="unix:$runtime/native" wait_for "the server to answer on the program's socket" 10 server_answers
  waiting_on=$pid wait_for "4 s of recording after the server's return" 30 reached "$returned + 4"
  after=$(sox -t raw -r 48000 -e signed -b 16 -c 2 "$recording" -n trim "$returned" 4 silence 1 0.01 -40d stat 2>&1 \
    | awk '/^Length/ { print $3 }')
  after=$(number "the length of the recording after the silence" "${after:-0}")
  above "$after" 0 || fail "no sound in the 4 s after the server's return"
  took=$(echo "4 - $after" | bc)
  above 2 "$took" || fail "the sound came back only $took s after the server's return"
  "$tools/closewindow" "$pid" >/dev/null 2>&1 || fail "could not ask the window to close"
  wait_for_exit 30
  [ "$status" -eq 0 ] || fail "exit status $status after the close"
  grep -q "^time elapsed: " "$output" || fail "no statistics line after the close"
  [ "$(grep -c "sound output was lost" "$errors")" -eq 1 ] || fail "not one line for the lost sound output"
  [ "$(grep -c "sound output is back" "$errors")" -eq 1 ] || fail "not one line for the sound output's return"
  grep -qF '"Stream error' "$errors" && fail "a line of Qt's sound plugin on standard error"
  echo "sound at $first dB before the server went and again $took s after its return"
  exit 0
fi

start_show
wait_for_window
wait_for_line "loaded everything: waiting for user action"
sleep 1.5
before=$(now)
press_radio
wait_for_line "activating radio"
# Two processes that want a core each: the sound must not wait for frames.
for _ in 1 2; do
  yes >/dev/null &
  load="$load $!"
done
# The first station plays from the press, the next at 6 s and 12 s.
wait_until "$(echo "$(now) + 17" | bc)"
asked=$(now)
"$tools/closewindow" "$pid" >/dev/null 2>&1 || fail "could not ask the window to close"
wait_for_exit 30
[ "$status" -eq 0 ] || fail "exit status $status after the close"
closed=$(now)
kill $load
load=""
sleep 1
kill "$recorder"
wait "$recorder" 2>/dev/null || true
recorder=""

# The radio comes on with a burst of tuning static: the stations' times
# count from there.
total=$(now)
quiet=$(sox -t raw -r 48000 -e signed -b 16 -c 2 "$recording" -n trim "$before" silence 1 0.002 -50d stat 2>&1 \
  | awk '/^Length/ { print $3 }')
[ -n "$quiet" ] || fail "no sound at all after the press"
quiet=$(number "the length of the recording after the silence" "$quiet")
on=$(echo "$total - $quiet" | bc)
at() {
  echo "$on + $1" | bc
}

silent_before=$(level 0.2 "$before" "" Pk)
above "$silent_before" -70 && fail "sound before the press: peak $silent_before dB"
first=$(level "$(at 1)" "$(at 4.5)")
above "$first" -40 || fail "no sound after \"activating radio\": $first dB"
for step in 6 12; do
  change=$(band_change "$(at "$step - 4")" "$(at "$step - 1")" "$(at "$step + 1.5")" "$(at "$step + 4.5")")
  above "$change" 3 || fail "the sound hardly changes at the station step at $step s: at most $change dB in any band"
done
strong_static=$(level "$(at 1)" "$(at 4.5)" "sinc 12000-15000")
weak_static=$(level "$(at 7.5)" "$(at 11)" "sinc 12000-15000")
above "$weak_static" "$(echo "$strong_static + 10" | bc)" \
  || fail "static at the weak station ($weak_static dB) is not well above the strong one's ($strong_static dB)"
silent_after=$(level "$(echo "$closed + 0.3" | bc)" "$(echo "$closed + 0.9" | bc)" "" Pk)
above "$silent_after" -70 && fail "sound after the program ended: peak $silent_after dB"
echo "press at $before s, radio on at $on s: $first dB; static strong $strong_static dB, weak $weak_static dB"

# From just after the radio came on to just before the close.
from=$(at 0.3)
to=$(echo "$asked - 0.2" | bc)
read -r gaps longest < <(dropouts "$from" "$to")
gaps=$(number "the count of dropouts" "$gaps")
longest=$(number "the longest dropout" "$longest")
fps=$(sed -n 's/^time elapsed: .*fps: //p' "$output")
[ "$gaps" -eq 0 ] || fail "$gaps dropouts under load, the longest $((longest / 48)) ms (at ${fps:-?} fps)"
echo "no dropout in $(echo "($to - $from) / 1" | bc) s under load at ${fps:-?} fps"

# The whole show's sound from the capture tool: the radio plays to the end
# and is silent after "stopping radio" (tick 1498, 149.8 s after the press).
whole="$runtime/show.wav"
"$tools/radioshow-capture" --size 64x36 --out "$whole" >"$output" 2>"$runtime/capture.log" \
  || { cat "$runtime/capture.log" >&2; fail "the capture tool failed"; }
grep -qxF "stopping radio" "$output" || fail "the captured show did not stop the radio"
recording="$whole"
level() {
  number "the captured ${4:-RMS} level from $1 to $2 s" "$(sox "$recording" -n trim "$1" "=$2" ${3:-} stats 2>&1 \
    | awk -v what="${4:-RMS}" '$1 == what && $2 == "lev" { print ($4 == "-inf") ? -200 : $4 }')"
}
last=$(level 148.5 149.7)
above "$last" -40 || fail "the captured radio is quiet before its end: $last dB"
stopped=$(level 149.85 150 "" Pk)
above "$stopped" -200 && fail "sound after \"stopping radio\" in the capture: peak $stopped dB"
echo "captured show: $last dB before \"stopping radio\", silence after"
