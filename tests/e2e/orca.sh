#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole keyboard path of the README, heard through the real screen reader:
# Orca, speaking through speech-dispatcher and espeak-ng into the null sink of a
# private PulseAudio, on a private X server, D-Bus session and accessibility bus.
# orca_path.py presses the keys and reads what Orca says from its debug log.
#
# Orca refuses to start while another process named "orca" runs for the same
# user (another run of this test, a user's own screen reader), and a user's Orca
# would speak this test's window too. So the whole session runs in a PID
# namespace of its own, where no other Orca is seen and which nothing outside
# sees into; everything in it ends with the test.
# Usage: orca.sh <morvanex> <directory for screenshots>
# Exits 77 (skipped), saying why, where Orca cannot run.
set -euo pipefail
program=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "SKIPPED: $*" >&2
    exit 77
}

if [ -z "${MORVANEX_ORCA_NAMESPACE:-}" ]; then
    for tool in orca speech-dispatcher espeak-ng pulseaudio dbus-daemon xdotool python3; do
        command -v "$tool" >/dev/null ||
            skip "$tool is not installed (scripts/install-deps installs what this test needs)"
    done
    [ -x /usr/libexec/at-spi-bus-launcher ] ||
        skip "the accessibility bus (at-spi2-core) is not installed"
    namespace=(unshare --pid --fork --mount-proc --kill-child)
    if [ "$(id -u)" -ne 0 ]; then
        # Without root, a user namespace makes the PID namespace possible.
        namespace=(unshare --user --map-current-user --pid --fork --mount-proc --kill-child)
    fi
    if "${namespace[@]}" true 2>/dev/null; then
        MORVANEX_ORCA_NAMESPACE=1 exec "${namespace[@]}" bash "$0" "$@"
    fi
    # No namespace can be made here: run beside the others when no Orca is there.
    if pgrep -u "$(id -u)" -x orca >/dev/null; then
        skip "another Orca runs for this user, and no PID namespace can be made here" \
            "(unshare failed: user namespaces disabled?) to run one of our own beside it"
    fi
fi

source "$here/../support/xvfb_session.sh"
PIDS=()
end_all() {
    # Orca first, then what it speaks through (it says goodbye on the way out),
    # then the program and the X server. Whatever does not end soon is killed.
    local i pid
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        pid=${PIDS[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 1 30); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    end_session
}
trap end_all EXIT
wait_for() { # <seconds> <command...>
    local tries=$(($1 * 10))
    shift
    for _ in $(seq 1 "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# Skips, with what the part that did not start said.
cannot_start() { # <what> <its log>
    tail -n 20 "$2" >&2 || true
    skip "$1 did not start"
}

start_xvfb
# A home of the session's own: Orca starts with its defaults there, no setup dialog.
export HOME="$SESSION_DIR/home" XDG_CONFIG_HOME="$SESSION_DIR/home/.config"
export XDG_DATA_HOME="$SESSION_DIR/home/.local/share" XDG_CACHE_HOME="$SESSION_DIR/home/.cache"
export LC_ALL=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/orca" "$XDG_CACHE_HOME"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS PULSE_SERVER

mkfifo "$SESSION_DIR/bus-address"
dbus-daemon --session --nofork --print-address=3 3>"$SESSION_DIR/bus-address" \
    </dev/null >"$SESSION_DIR/dbus.log" 2>&1 &
PIDS+=($!)
read -r -t 20 DBUS_SESSION_BUS_ADDRESS <"$SESSION_DIR/bus-address" ||
    cannot_start "the private D-Bus session" "$SESSION_DIR/dbus.log"
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null >"$SESSION_DIR/bus.log" 2>&1 &
PIDS+=($!)
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1
}
wait_for 20 a11y_bus_up || cannot_start "the accessibility bus" "$SESSION_DIR/bus.log"

# Speech goes to a sink that plays nothing; without a sound server speech-dispatcher
# would wait for one, and Orca with it.
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L module-null-sink -L module-native-protocol-unix </dev/null >"$SESSION_DIR/pulse.log" 2>&1 &
PIDS+=($!)
wait_for 20 test -S "$XDG_RUNTIME_DIR/pulse/native" ||
    cannot_start "PulseAudio" "$SESSION_DIR/pulse.log"
# Started here rather than by Orca, so that it is known and ends with the test.
speech-dispatcher --run-single --timeout 0 </dev/null >"$SESSION_DIR/speechd.log" 2>&1 &
PIDS+=($!)
wait_for 20 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
    cannot_start "speech-dispatcher" "$SESSION_DIR/speechd.log"

# Orca writes its debug log in blocks; its customisation file, which it loads
# at start, makes it write every line at once, so that each step hears its own.
cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<'EOF'
import orca.debug

if orca.debug.debugFile is not None:
    orca.debug.debugFile.reconfigure(line_buffering=True)
EOF
log="$SESSION_DIR/orca-debug.log"
orca --debug-file="$log" </dev/null >"$SESSION_DIR/orca.out" 2>&1 &
PIDS+=($!)
orca_speaks() { grep -q "SPEECH OUTPUT" "$log" 2>/dev/null; }
wait_for 60 orca_speaks || cannot_start "Orca" "$SESSION_DIR/orca.out"

work="$SESSION_DIR/w"
mkdir -p "$work/books"
printf 'Notes\r\n\r\nend\r\n' >"$work/notes.txt"
printf 'Other\r\n' >"$work/other.txt"
printf 'One\r\nchapter\r\n' >"$work/books/chapter.txt"
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program "$program" "$work"
xdotool windowfocus --sync "$WINDOW"
status=0
/usr/bin/python3 "$here/orca_path.py" "$log" "$work" || status=$?
mkdir -p "$shots"
screenshot "$shots/orca.png" || true
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
exit "$status"
