#!/usr/bin/env bash
# The V4L2 tuner's sound through an audio input: a private PulseAudio server
# with two null sinks, "tuner", whose monitor stands in for a USB stick's
# sound card, and "speakers", the default, recorded. A tone is played into
# the tuner all along; the program runs with the fake V4L2 radio preloaded
# and RADIOSHOW_RADIO_AUDIO=tuner.monitor. Checked from the recording:
# nothing at the speakers before the press; the tone after it, at the level
# the show's volume gives it and without a dropout beside two busy
# processes; silence once SIGTERM has ended the show. Then an input that
# does not exist: one line, the device's own volume, and the show goes on.
set -euo pipefail
source "$(dirname "$0")/common.bash"

runtime=$(mktemp -d)
server=""
recorder=""
player=""
pid=""
load=""
trap end_sound_test EXIT

start_sound_server speakers tuner
record_speakers
preload_fake_v4l2_radio

# 1 kHz at -10 dB peak, -13 dB RMS; the show's volume, 70, is a gain of
# 0.49 (-6.2 dB) by its volume law.
tone="$runtime/tone.raw"
sox -n -t raw -r 48000 -e signed -b 16 -c 2 "$tone" synth 90 sine 1000 gain -10
pacat -p -d tuner --raw --format=s16le --rate=48000 --channels=2 "$tone" 2>"$runtime/player.log" &
player=$!
expected=-19.2
band="sinc 500-2000"

start_show_on_radio() {
  rm -f "$log"
  start_show
  wait_for_window
  wait_for_line "loaded everything: waiting for user action"
  sleep 1
  before=$(now)
  press_radio
  wait_for_line "activating radio"
  pressed=$(now)
}

export RADIOSHOW_RADIO_AUDIO=tuner.monitor
start_show_on_radio
# Two processes that want a core each: the capture must not wait for them.
for _ in 1 2; do
  yes >/dev/null &
  load="$load $!"
done
wait_until "$(echo "$pressed + 5" | bc)"
kill $load
load=""
kill -s TERM "$pid"
wait_for_exit 30
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
ended=$(now)
wait_until_recorded() {
  [ "$(echo "$(now) >= $1" | bc)" -eq 1 ]
}
waiting_on=$recorder wait_for "a second of recording after the end" 30 wait_until_recorded "$(echo "$ended + 1" | bc)"

silent_before=$(level 0.2 "$before" "" Pk)
above "$silent_before" -70 && fail "sound at the speakers before the press: peak $silent_before dB"
heard=$(level "$(echo "$pressed + 1.5" | bc)" "$(echo "$pressed + 4.5" | bc)" "$band")
above "$heard" "$(echo "$expected - 2" | bc)" && above "$(echo "$expected + 2" | bc)" "$heard" \
  || fail "the tone at the speakers is $heard dB RMS, not about $expected dB"
silent_after=$(level "$(echo "$ended + 0.3" | bc)" "$(echo "$ended + 0.9" | bc)" "" Pk)
above "$silent_after" -70 && fail "sound at the speakers after SIGTERM: peak $silent_after dB"
# The fake's volume control runs from 0 to 15.
[ "$(grep '^volume' "$log" | tail -n 1)" = "volume 15" ] \
  || fail "the tuner's own volume is not full while the show applies the volume: $(grep '^volume' "$log" | tr '\n' ' ')"

read -r gaps longest < <(dropouts "$(echo "$pressed + 1.5" | bc)" "$(echo "$pressed + 4.5" | bc)")
[ "$(number "the count of dropouts" "$gaps")" -eq 0 ] || fail "$gaps dropouts in the tone, the longest $((longest / 48)) ms"
echo "the tone at the speakers: $heard dB RMS (about $expected expected), silent before the press ($silent_before dB peak) and after SIGTERM ($silent_after dB peak)"

export RADIOSHOW_RADIO_AUDIO=no-such-input
start_show_on_radio
said_no_input() {
  grep -qF "RADIOSHOW_RADIO_AUDIO names no-such-input" "$errors"
}
waiting_on=$pid wait_for "the line about the missing input" 30 said_no_input
tuner_volume_given() {
  grep -qx "volume 11" "$log"
}
waiting_on=$pid wait_for "the show's volume, 70 (11 of 15), given to the tuner itself" 30 tuner_volume_given
kill -s TERM "$pid"
wait_for_exit 30
[ "$status" -eq 0 ] || fail "exit status $status with an input that does not exist"
[ "$(grep -c "RADIOSHOW_RADIO_AUDIO" "$errors")" -eq 1 ] || fail "more than one line about the missing input"
grep -q "^time elapsed: [0-9]*, fps: [0-9]*$" "$output" || fail "no statistics line with an input that does not exist"
echo "an input that does not exist: one line, the tuner's own volume, the show went on"
