#!/usr/bin/env bash
# ISH.COM side by side with base64: storing and restoring 20 MiB of random
# bytes in each encoding, and the peak memory of those runs and of
# restoring one small text from a 200 MB log. Usage: bench/ish.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/measure.sh"
ish="$build/bin/ISH.COM"
[ -x "$ish" ] || { echo "no $ish: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# ISH.COM names its files by DOS paths: the work folder is drive D:.
export DOSDRIVES="D=$work"
mkdir -p "$work/OUT"

head -c $((20 << 20)) /dev/urandom > "$work/R20.BIN"
base64 "$work/R20.BIN" > "$work/R20.B64"
for e in s7 s8 ss sn; do "$ish" 'D:\R20.BIN' "/$e" > "$work/R20.$e"; done

store() { echo "\"$ish\" 'D:\\R20.BIN' /$1 > \"$work/TEXT\""; }
restore() { echo "rm -f \"$work\"/OUT/*; \"$ish\" 'D:\\R20.$1' /r 'D:\\OUT'"; }

compare "ISH store 20 MiB jis7 / base64" 1.0 "$(store s7)" "base64 \"$work/R20.BIN\" > \"$work/TEXT\""
compare "ISH restore 20 MiB jis7 / base64 -d" 1.2 "$(restore s7)" "base64 -d \"$work/R20.B64\" > \"$work/BACK\""
for e in s8 ss sn; do
  compare "ISH store 20 MiB $e / jis7" 1.3 "$(store "$e")" "$(store s7)"
  compare "ISH restore 20 MiB $e / jis7" 1.3 "$(restore "$e")" "$(restore s7)"
done

peak_mib "ISH store 20 MiB jis7" 16 "\"$ish\" 'D:\\R20.BIN' /s7"
rm -f "$work"/OUT/*
peak_mib "ISH restore 20 MiB jis7" 16 "\"$ish\" 'D:\\R20.s7' /r 'D:\\OUT'"

# A 200 MB log of chatter with one small text in its middle.
head -c 5000 /dev/urandom > "$work/SMALL.BIN"
"$ish" 'D:\SMALL.BIN' /s7 > "$work/SMALL.ISH"
# (yes ends by the broken pipe, which is no failure here.)
chatter() { yes 'a line of conference chatter, as long as people write them in a log' | head -c $((100 * 1000 * 1000)) || true; }
{ chatter; cat "$work/SMALL.ISH"; chatter; } > "$work/LOG.TXT"
rm -f "$work"/OUT/*
peak_mib "ISH restore from a 200 MB log" 16 "\"$ish\" 'D:\\LOG.TXT' /r 'D:\\OUT'"
cmp -s "$work/SMALL.BIN" "$work/OUT/SMALL.BIN" || { echo "the small text did not restore" >&2; exit 1; }
compare "ISH restore from a 200 MB log / grep -c" "n/a" \
  "rm -f \"$work\"/OUT/*; \"$ish\" 'D:\\LOG.TXT' /r 'D:\\OUT'" "grep -c '^<<<' \"$work/LOG.TXT\""
