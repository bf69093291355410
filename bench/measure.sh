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
  local label=$1 goal=$2 cmd=$3 kib report
  # Through a file of its own: the command's standard error is dropped, and
  # time writes its figure to that same stream otherwise.
  report=$(mktemp)
  /usr/bin/time -o "$report" -f '%M' bash -c "exec $cmd" >/dev/null 2>/dev/null || true
  kib=$(tail -n 1 "$report")
  rm -f "$report"
  printf '%-44s peak %8.1f MiB  (goal <= %s MiB)\n' "$label" "$(echo "$kib / 1024" | bc -l)" "$goal"
}

# conference_log BYTES: a conference log of that many bytes on standard
# output: CR LF lines of chat, now and then a quoted reply, angle brackets and
# an arrow line that is no header.
conference_log() {
  perl -e '
    my ($n, $w, $i, $buf) = ($ARGV[0], 0, 0, "");
    my @lines = (
      "\x82\xb1\x82\xea\x82\xcd\x89\xef\x8b\x63\x8e\xba\x82\xcc\x94\xad\x8c\xbe\x82\xc5\x82\xb7. Thanks for the tool!\r\n",
      "> quoted reply with a few words and <angle> brackets in it, as mails have\r\n",
      "From: member 1234 (HANDLE)  Subject: re: the new archive of last week!!\r\n",
      "\r\n");
    my $arrows = "<<< not a header, only arrows >>> and some words after them\r\n";
    binmode STDOUT;
    while ($w < $n) {
      $buf .= (++$i % 5000 == 0) ? $arrows : $lines[$i % 4];
      if (length($buf) >= 65536) { print $buf; $w += length($buf); $buf = ""; }
    }
    print $buf;' "$1"
}
