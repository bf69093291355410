# Sourced by the bench/*.sh scripts: side-by-side timing of whole processes
# and their peak memory. Each figure is the median of alternating runs, so a
# busy machine slows both sides alike.

# runs N: how many alternating runs each comparison takes (odd).
BENCH_RUNS=${BENCH_RUNS:-5}

# seconds_of CMD...: wall time of one run of a shell command text.
seconds_of() {
  local start end
  start=$(date +%s.%N)
  bash -c "$1" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# compare LABEL GOAL OURS PEER: runs both command texts BENCH_RUNS times,
# alternating, and prints the medians and their ratio next to the goal
# (ours / peer, lower is better).
compare() {
  local label=$1 goal=$2 ours=$3 peer=$4 i
  local ours_times=() peer_times=()
  for ((i = 0; i < BENCH_RUNS; i++)); do
    ours_times+=("$(seconds_of "$ours")")
    peer_times+=("$(seconds_of "$peer")")
  done
  local a b
  a=$(printf '%s\n' "${ours_times[@]}" | median)
  b=$(printf '%s\n' "${peer_times[@]}" | median)
  printf '%-44s ours %8.3f s  peer %8.3f s  ratio %5.2f  (goal <= %s)\n' \
    "$label" "$a" "$b" "$(echo "$a / $b" | bc -l)" "$goal"
}

# peak_mib LABEL GOAL CMD: the peak resident memory of one run, in MiB.
peak_mib() {
  local label=$1 goal=$2 cmd=$3 kib
  # time writes to a file of its own: the run's own stderr is silenced.
  local out
  out=$(mktemp)
  /usr/bin/time -o "$out" -f '%M' bash -c "exec $cmd" >/dev/null 2>/dev/null || true
  kib=$(tail -n 1 "$out")
  rm -f "$out"
  printf '%-44s peak %8.1f MiB  (goal <= %s MiB)\n' "$label" "$(echo "$kib / 1024" | bc -l)" "$goal"
}
