# Sourced by the GUI test scripts: skips (77) unless Xvfb, openbox and
# xdotool are there, makes $scratch (removed at exit, with every process in
# $pids ended), and starts an X server of its own with a window manager, so
# that no other test's window takes the keys and the screen has the size
# given in $1 (e.g. 1280x800).
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$scratch/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 1 100); do [[ -s "$scratch/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$scratch/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
