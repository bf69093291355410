#!/usr/bin/env bash
# ISH.COM reading logs as people hold them: a clean 200 MB log (Japanese
# chatter in code page 932 with the sample's three texts in its middle) read
# as fast as an ISH.COM without the other readings, and the same log in
# UTF-8, and wrapped at 72 columns, at no less than half that speed; and
# the sample log a thousand times over, as a log that quotes a posting
# again and again. Usage: bench/read.sh BUILD_DIR
# With BASE_ISH set to an earlier ISH.COM, the clean log is timed against it.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/measure.sh"
ish="$build/bin/ISH.COM"
[ -x "$ish" ] || { echo "no $ish: build first" >&2; exit 1; }
sample="$here/../samples/CONF-LOG.TXT"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DOSDRIVES="D=$work"
mkdir -p "$work/OUT"

# The sample's lines outside its texts (from a header line to the closing
# title "--- NAME (n/n) ---"), over and over, to 100 MB a side.
perl -ne 'if (/^<<< /) { $skip = 1 } elsif ($skip && /^--- .* \((\d+)\/(\d+)\) ---/ && $1 == $2) { $skip = 0; next } print unless $skip' \
  "$sample" > "$work/CHAT"
! grep -q '^<<<' "$work/CHAT" || { echo "texts left in the chatter" >&2; exit 1; }
chatter() {
  local file=$1 bytes=$2
  perl -e 'local $/; my $c = <STDIN>; my $n = int($ARGV[0] / length($c)) + 1; print substr($c x $n, 0, $ARGV[0])' "$bytes" < "$file"
}
half=$((100 * 1000 * 1000))
{ chatter "$work/CHAT" $half; cat "$sample"; chatter "$work/CHAT" $half; } > "$work/CLEAN.LOG"
iconv -f CP932 -t UTF-8 "$work/CHAT" > "$work/CHAT8"
iconv -f CP932 -t UTF-8 "$sample" > "$work/SAMPLE8"
{ chatter "$work/CHAT8" $half; cat "$work/SAMPLE8"; chatter "$work/CHAT8" $half; } > "$work/UTF8.LOG"

# The same log with every line a mail program's 72 columns wide: lines cut
# so, never inside a double-byte character (the chatter and the sample
# wrapped, then put together as above).
wrap72() {
  perl -ne 's/\r?\n\z//; my $out = ""; my $col = 0;
    while (/\G([\x81-\x9F\xE0-\xFC].|.)/gs) { my $c = $1;
      if ($col + length($c) > 72) { $out .= "\r\n"; $col = 0 } $out .= $c; $col += length($c) }
    print "$out\r\n"' "$1"
}
wrap72 "$work/CHAT" > "$work/CHAT72"
wrap72 "$sample" > "$work/SAMPLE72"
{ chatter "$work/CHAT72" $half; cat "$work/SAMPLE72"; chatter "$work/CHAT72" $half; } > "$work/WRAPPED.LOG"

restore() { echo "rm -f \"$work\"/OUT/*; \"$1\" 'D:\\$2' /r 'D:\\OUT'"; }
"$ish" 'D:\UTF8.LOG' /r 'D:\OUT' >/dev/null 2>&1 || true
[ "$(ls "$work/OUT" | wc -l)" = 3 ] || { echo "the UTF-8 log did not give its three files" >&2; exit 1; }
rm -f "$work"/OUT/*
"$ish" 'D:\WRAPPED.LOG' /r 'D:\OUT' >/dev/null 2>&1 || true
[ "$(ls "$work/OUT" | wc -l)" = 3 ] || { echo "the wrapped log did not give its three files" >&2; exit 1; }

if [ -n "${BASE_ISH:-}" ]; then
  compare "ISH clean 200 MB log / ISH without readings" 1.0 "$(restore "$ish" CLEAN.LOG)" "$(restore "$BASE_ISH" CLEAN.LOG)"
fi
compare "ISH UTF-8 200 MB log / the clean one" 2.0 "$(restore "$ish" UTF8.LOG)" "$(restore "$ish" CLEAN.LOG)"
compare "ISH wrapped 200 MB log / the clean one" 2.0 "$(restore "$ish" WRAPPED.LOG)" "$(restore "$ish" CLEAN.LOG)"
compare "ISH clean 200 MB log / grep -c" "n/a" "$(restore "$ish" CLEAN.LOG)" "grep -c '^<<<' \"$work/CLEAN.LOG\""
rm -f "$work"/OUT/*
peak_mib "ISH restore from the 200 MB UTF-8 log" 16 "\"$ish\" 'D:\\UTF8.LOG' /r 'D:\\OUT'"

# A copy of a text whose file is held costs its reading, not a file of its own.
for ((i = 0; i < 1000; i++)); do cat "$sample"; done > "$work/COPIES.LOG"
rm -f "$work"/OUT/*
"$ish" 'D:\COPIES.LOG' /r 'D:\OUT' >/dev/null 2>&1 || true
[ "$(ls "$work/OUT" | wc -l)" = 3 ] || { echo "the copies did not give their three files" >&2; exit 1; }
if [ -n "${BASE_ISH:-}" ]; then
  compare "ISH the sample 1,000 times / ISH before" "n/a" "$(restore "$ish" COPIES.LOG)" "$(restore "$BASE_ISH" COPIES.LOG)"
fi
rm -f "$work"/OUT/*
peak_mib "ISH restore of the sample 1,000 times" 16 "\"$ish\" 'D:\\COPIES.LOG' /r 'D:\\OUT'"
