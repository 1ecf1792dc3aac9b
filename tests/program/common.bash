# Shared by the whole-program tests: each runs the real radioshow on a private
# 1920x1080 virtual X server and watches it from outside.

if [ -z "${RADIOSHOW_ON_TEST_SERVER:-}" ]; then
  RADIOSHOW_ON_TEST_SERVER=1 exec "$(dirname "${BASH_SOURCE[0]}")/../with-display" --private --screen 1920x1080x24 "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/radiobutton.bash"

program="$1"
tools="$(dirname "$program")/tools"
output=$(mktemp)
scratch=$(mktemp -d)
errors="$scratch/errors"
trap 'rm -rf "$output" "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- program output:" >&2
  cat "$output" >&2
  if [ -s "$errors" ]; then
    echo "--- the end of its standard error:" >&2
    tail -n 20 "$errors" >&2
  fi
  exit 1
}

# Waits up to $2 seconds, checking every tenth of a second, until the
# command after them succeeds; fails naming what it waited for, $1. A
# process given in $waiting_on (default: none) that ends stops the wait.
wait_for() {
  local what="$1" seconds="$2" tries
  shift 2
  for ((tries = 0; tries < seconds * 10; tries++)); do
    "$@" && return 0
    if [ -n "${waiting_on:-}" ] && ! kill -0 "$waiting_on" 2>/dev/null; then
      "$@" && return 0
      fail "$what: the process it came from ended first"
    fi
    sleep 0.1
  done
  "$@" || fail "waited $seconds s for $what"
}

# Prints $2 when it is a decimal number, else fails naming the value ($1):
# arithmetic on an empty or garbled reading must not pass for a result.
number() {
  [[ "$2" =~ ^-?[0-9]+(\.[0-9]*)?$|^-?\.[0-9]+$ ]] || fail "$1 is not a number: \"$2\""
  echo "$2"
}

# Starts the program with its standard output going through a pipe into
# $output, as a log collector would read it, and its errors into $errors;
# sets $pid. Each line must arrive when printed, while the program runs.
start_show() {
  rm -f "$scratch/stdout"
  mkfifo "$scratch/stdout"
  cat "$scratch/stdout" >"$output" &
  reader=$!
  "$program" "$@" >"$scratch/stdout" 2>"$errors" &
  pid=$!
}

window_found() {
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
  [ -n "$window" ]
}

# Waits until the program's window is mapped; sets $window.
wait_for_window() {
  waiting_on=$pid wait_for "the program's window" 30 window_found
}

# Waits for the line to appear on the program's output.
wait_for_line() {
  waiting_on=$pid wait_for "\"$1\" on the program's output" 30 grep -qxF "$1" "$output"
}

# Waits for the program to end within $1 seconds; sets $status.
wait_for_exit() {
  for _ in $(seq 1 $(($1 * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && status=0 || status=$?
      wait "$reader" || true
      return 0
    fi
    sleep 0.1
  done
  kill -9 "$pid"
  fail "the program did not end within $1 s"
}

press_radio() {
  click_radio_button "$window"
}

count_lines() {
  grep -cxF "$1" "$output" || true
}

# The exit of a test with a private sound server: ends the processes it
# started (those of $load, $pid, $player, $recorder and $server it set) and
# removes what it made, $runtime besides this file's own.
end_sound_test() {
  local process
  for process in ${load:-} ${pid:-} ${player:-} ${recorder:-} ${server:-}; do
    kill "$process" 2>/dev/null || true
  done
  [ -z "${server:-}" ] || wait "$server" 2>/dev/null || true
  rm -rf "$runtime" "$output" "$scratch"
}

# A private PulseAudio server (own socket and runtime folder under $runtime,
# which the caller makes and removes, no system services) with a null sink
# of each name given, the first the default; sets $server, which the caller
# ends. Its socket is $runtime/native, or $runtime/$sound_socket where that
# is set. Debian's PulseAudio, unpacked beside the build by scripts/test where
# the machine has none of its own; either way it runs privately here.
start_sound_server() {
  local tool unpacked modules server_program server_libraries sink server_modules=() sinks=()
  local socket="$runtime/${sound_socket:-native}"
  for tool in pactl parec pacat sox bc; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian: pulseaudio-utils sox bc; scripts/test installs them)"
  done
  unpacked="$(dirname "$program")/private-sound"
  server_program=$(command -v pulseaudio || true)
  server_libraries="${LD_LIBRARY_PATH:-}"
  if [ -x "$unpacked/usr/bin/pulseaudio" ]; then
    modules=$(echo "$unpacked"/usr/lib/pulse-*/modules)
    server_program="$unpacked/usr/bin/pulseaudio"
    server_libraries="$unpacked/usr/lib/x86_64-linux-gnu/pulseaudio:$modules"
    server_modules=(-p "$modules")
  fi
  [ -n "$server_program" ] || fail "no PulseAudio server to run privately (scripts/test unpacks one into $unpacked)"
  for sink in "$@"; do
    sinks+=(-L "module-null-sink sink_name=$sink rate=48000 channels=2")
  done
  export PULSE_SERVER="unix:$socket" PULSE_RUNTIME_PATH="$runtime/pulse" PULSE_STATE_PATH="$runtime/state"
  HOME="$runtime" LD_LIBRARY_PATH="$server_libraries" "$server_program" "${server_modules[@]}" -n --daemonize=no --system=false --use-pid-file=no --exit-idle-time=-1 \
    --high-priority=yes \
    --disallow-exit --disallow-module-loading --log-level=error \
    "${sinks[@]}" \
    -L "module-native-protocol-unix socket=$socket auth-anonymous=1" >/dev/null 2>"$runtime/server.log" &
  server=$!
  waiting_on=$server wait_for "the private sound server to answer" 30 server_answers \
    || { cat "$runtime/server.log" >&2; exit 1; }
  pactl set-default-sink "$1" || fail "the private sound server refused $1 as its default sink"
}

server_answers() {
  pactl info >/dev/null 2>&1
}

# Records the default sink, speakers, into $recording; sets $recorder, which
# the caller ends. On a cold machine the recorder takes a second or two
# before it writes; times are read off the recording, so it must be running
# first.
record_speakers() {
  recording="$runtime/monitor.raw"
  parec -d speakers.monitor --raw --format=s16le --rate=48000 --channels=2 --latency-msec=20 >"$recording" &
  recorder=$!
  waiting_on=$recorder wait_for "the recorder's first bytes" 30 recording_started
}

recording_started() {
  [ -s "$recording" ]
}

# Seconds of recording so far.
now() {
  number "seconds recorded" "$(echo "scale=3; $(stat -c %s "$recording") / 192000" | bc)"
}

# Waits, while the program runs, until the recording is $1 s long.
wait_until() {
  while [ "$(echo "$(now) < $1" | bc)" -eq 1 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended at $(now) s of recording"
    sleep 0.1
  done
}

# "RMS lev dB" (or with $4 "Pk lev dB") of the recording from $1 to $2 s
# through the sox effect $3 (a band, or nothing).
level() {
  number "the ${4:-RMS} level from $1 to $2 s ${3:-}" "$(sox -t raw -r 48000 -e signed -b 16 -c 2 "$recording" -n \
    trim "$1" "=$2" ${3:-} stats 2>&1 | awk -v what="${4:-RMS}" '$1 == what && $2 == "lev" { print ($4 == "-inf") ? -200 : $4 }')"
}

above() {
  [ "$(echo "$(number "a level" "$1") > $(number "a level" "$2")" | bc)" -eq 1 ]
}


# The count and the longest, in frames, of the runs of at least 3 ms (144
# frames) in which both channels are exactly 0, in the recording from $1 to
# $2 s.
dropouts() {
  local from to
  from=$(echo "($1 * 48000) / 1" | bc)
  to=$(echo "($2 * 48000) / 1" | bc)
  tail -c +$((from * 4 + 1)) "$recording" | head -c $(((to - from) * 4)) | od -An -v -t d2 -w4 | awk '
    $1 == 0 && $2 == 0 { run++; next }
    { if (run >= 144) { gaps++; if (run > longest) longest = run } run = 0 }
    END { if (run >= 144) { gaps++; if (run > longest) longest = run } print gaps + 0, longest + 0 }'
}

# Runs the program with the tests' fake V4L2 radio preloaded: a transmitter
# at /dev/radio0 and a receiver in 62.5 Hz units at /dev/radio1, which logs
# what it is given into $log and has gone once $scratch/gone exists.
preload_fake_v4l2_radio() {
  local fake
  fake="$(dirname "$program")/tests/v4l2/libfakev4l2radio.so"
  [ -f "$fake" ] || fail "the fake V4L2 radio is not built: $fake"
  log="$scratch/tuner.log"
  export RADIOSHOW_FAKE_RADIO=/dev/radio1 RADIOSHOW_FAKE_TRANSMITTER=/dev/radio0 RADIOSHOW_FAKE_RADIO_UNIT=62.5Hz
  export RADIOSHOW_FAKE_RADIO_LOG="$log" RADIOSHOW_FAKE_RADIO_GONE="$scratch/gone"
  # The program alone gets the fake; exec keeps the process id the tests watch.
  printf '#!/bin/sh\nLD_PRELOAD=%s exec %s "$@"\n' "$fake" "$program" >"$scratch/radioshow"
  chmod +x "$scratch/radioshow"
  program="$scratch/radioshow"
}
