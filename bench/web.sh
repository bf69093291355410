#!/usr/bin/env bash
# The page in headless Chromium restoring a 200 MB saved log with the sample's
# three texts in its middle, against the native front end's whole restore of
# the same log, and how far the tab's memory grows meanwhile.
#   bench/web.sh BUILD-DIR [SITE-DIR]
# SITE-DIR defaults to build-web/site beside BUILD-DIR (scripts/test-web builds it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
site=${2:-$build/../build-web/site}
source "$here/measure.sh"
runs=${BENCH_RUNS:-3}

skip() { echo "web.sh: skipped: $1"; exit 0; }
[ -f "$site/index.html" ] && [ -f "$site/zuv-ish.wasm" ] || skip "$site is not built (scripts/test-web builds it)"
[ -x /usr/bin/chromium ] || skip "no /usr/bin/chromium (scripts/setup-web installs it)"
[ -d "$here/../web/node_modules/puppeteer-core" ] || skip "web/node_modules is missing (npm ci in web/)"
bin="$build/bin"
[ -x "$bin/ZUV-ISH.EXE" ] || { echo "web.sh: $bin/ZUV-ISH.EXE is not built" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
work="$dir/RUN"
mkdir "$work"
log="$work/RESTORE.LOG"
# Conference talk in code page 932, CR LF, about 100 MB of it on each side of
# the sample.
for ((i = 0; i < 400; i++)); do
  printf '番号 %04d  送信者 XYZ%05d  1996/03/18 09:12\r\n' "$i" "$i"
  printf 'ありがとうございます. The archive restored fine here.\r\n'
  printf '> quoted reply with <angle> brackets, as the conference software writes it\r\n\r\n'
done | iconv -f UTF-8 -t CP932 > "$dir/block"
perl -e 'local $/; open my $in, "<", $ARGV[1] or die; binmode $in; my $b = <$in>;
  binmode STDOUT; for (my $w = 0; $w < $ARGV[0]; $w += length $b) { print $b }' \
  $((100 * 1000 * 1000)) "$dir/block" > "$dir/half"
{ cat "$dir/half"; cat "$here/../samples/CONF-LOG.TXT"; cat "$dir/half"; } > "$log"
rm -f "$dir/half" "$dir/block"

restored="GPL-2 LONG.TXT MEMO.TXT"
native="cd '$work' && rm -f $restored ZUV-ISH.LOG && DOSDRIVES='C=$work' COMSPEC='$bin/COMMAND.COM' '$bin/ZUV-ISH.EXE' RESTORE.LOG"
bash -c "$native" >/dev/null 2>&1 || true
(cd "$work" && sha256sum --quiet -c "$here/../samples/expected.sha256") ||
  { echo "web.sh: the native restore did not give the sample's files" >&2; exit 1; }
native_times=()
for ((i = 0; i < runs; i++)); do native_times+=("$(seconds_of "$native")"); done
native_s=$(printf '%s\n' "${native_times[@]}" | median)
(cd "$work" && rm -f $restored ZUV-ISH.LOG)

figures=$(node "$here/../web/test/browser_bench.mjs" "$site" "$log" "$here/../samples/expected.sha256" "$runs")
page_s=$(awk '$1 == "seconds" { print $2 }' <<<"$figures")
growth=$(awk '$1 == "growth-mib" { print $2 }' <<<"$figures")
printf '%-44s page %8.3f s  native %8.3f s  ratio %5.2f  (goal <= 3)\n' \
  "restore of a 200 MB log in the page" "$page_s" "$native_s" "$(echo "$page_s / $native_s" | bc -l)"
printf '%-44s growth %6.1f MiB  (goal <= 64 MiB)\n' "the tab's memory during it" "$growth"
