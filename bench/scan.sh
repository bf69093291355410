#!/usr/bin/env bash
# The front end's scan of a 200 MB saved log that holds no ISH text, against
# `grep -c '^<<<'` on the same file, and its peak memory; then of a log where
# most lines hold "<<< " as an arrow, against `grep -c '<<< '`. The scan runs as a
# whole process (build/bench/scan_probe: scan_inputs alone, as a restoring
# run calls it), since a front-end run on a log without texts would go on to
# make a posting of it. Then the whole restore (the scan, ISH.COM and LHA.EXE
# started by the front end) of the same log with the sample's texts in its
# middle, against grep on that log.
#   bench/scan.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
source "$here/measure.sh"
probe="$build/bench/scan_probe"
[ -x "$probe" ] || { echo "scan.sh: $probe is not built" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
log="$dir/CONF.LOG"
# Conference lines, CR LF as a DOS log, with now and then a quoted reply,
# angle brackets and an arrow line that is no header.
conference_log $((200 * 1000 * 1000)) > "$log"

export DOSDRIVES="C=$dir"
texts=$("$probe" "$log")
[ "$texts" = 0 ] || { echo "scan.sh: the log should hold no text, the scan filed $texts" >&2; exit 1; }
# Into a file: GNU grep stops at the first match when its output is /dev/null.
compare "scan of a 200 MB log vs grep -c '^<<<'" 1.5 \
  "'$probe' '$log'" "LC_ALL=C grep -c '^<<<' '$log' > '$dir/grep.out'"
peak_mib "scan of a 200 MB log, peak memory" 16 "'$probe' '$log'"

# A chat that uses "<<< " as an arrow: three lines in four hold it, some
# with words a header holds too (use, Mac, "[ 3 lines ]"), none a header.
arrows="$dir/ARROWS.LOG"
perl -e '
  my ($n, $w, $i, $buf) = ($ARGV[0], 0, 0, "");
  my @lines = (
    "HANDLE <<< \x82\xb1\x82\xea\x82\xcd\x89\xef\x8b\x63\x8e\xba\x82\xcc\x94\xad\x8c\xbe. Thanks!\r\n",
    "<<< re: MEMBER2, use the new archive of last week, it is fine >>>\r\n",
    "> <<< quoted arrow: [ 3 lines ] of the old reply, for Mac users\r\n",
    "From: member 1234 (HANDLE)  Subject: re: the new archive of last week!!\r\n");
  binmode STDOUT;
  while ($w < $n) {
    $buf .= $lines[$i++ % 4];
    if (length($buf) >= 65536) { print $buf; $w += length($buf); $buf = ""; }
  }
  print $buf;' $((200 * 1000 * 1000)) > "$arrows"
texts=$("$probe" "$arrows")
[ "$texts" = 0 ] || { echo "scan.sh: the arrow log should hold no text, the scan filed $texts" >&2; exit 1; }
compare "scan of a 200 MB arrow log vs grep -c '<<< '" 1.5 \
  "'$probe' '$arrows'" "LC_ALL=C grep -c '<<< ' '$arrows' > '$dir/grep.out'"
rm -f "$arrows"

# The same log with the sample's three texts in its middle, restored by a
# whole front-end run in a folder of its own.
work="$dir/RUN"
mkdir "$work"
half=$((100 * 1000 * 1000))
{ head -c $half "$log"; cat "$here/../samples/CONF-LOG.TXT"; tail -c +$((half + 1)) "$log"; } > "$work/RESTORE.LOG"
rm -f "$log"
bin="$build/bin"
restored="GPL-2 LONG.TXT MEMO.TXT"
whole="cd '$work' && rm -f $restored ZUV-ISH.LOG && DOSDRIVES='C=$work' COMSPEC='$bin/COMMAND.COM' '$bin/ZUV-ISH.EXE' RESTORE.LOG"
bash -c "$whole" >/dev/null 2>&1 || true
(cd "$work" && sha256sum --quiet -c "$here/../samples/expected.sha256") ||
  { echo "scan.sh: the whole restore did not give the sample's files" >&2; exit 1; }
compare "whole restore of a 200 MB log vs grep -c" 3 \
  "$whole" "LC_ALL=C grep -c '^<<<' '$work/RESTORE.LOG' > '$dir/grep.out'"
