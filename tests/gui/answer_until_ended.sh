# Sourced by the desktop's shell tests: presses Enter on whatever has the
# focus until process $1 ends (at most 30 s), then ends it; sets status.
answer_until_ended() {
  local pid=$1 tries=0
  while kill -0 "$pid" 2>/dev/null && [ $tries -lt 100 ]; do
    sleep 0.3
    xdotool key --clearmodifiers Return 2>/dev/null
    tries=$((tries + 1))
  done
  kill "$pid" 2>/dev/null
  wait "$pid"
  status=$?
}
