#!/usr/bin/env bash
# The whole restore of a 200 MB saved log (the one bench/scan.sh makes, the
# sample's three texts in its middle) by the browser's WebAssembly module
# under node, against the native front end on the same log, and the peak
# memory of the module's run against that of the sample alone. The log is read
# from the file system in pieces, as WORKERFS reads a browser's File.
#   bench/wasm_restore.sh BUILD-DIR [WEB-BUILD-DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
web=$(cd "${2:-$here/../build-web}" 2>/dev/null && pwd || true)
source "$here/measure.sh"
module="$web/site/zuv-ish.js"
if [ -z "$web" ] || [ ! -e "$module" ]; then
  echo "wasm_restore.sh: skipped, the module is not built (scripts/test-web builds it)"
  exit 0
fi
bin="$build/bin"
[ -x "$bin/ZUV-ISH.EXE" ] || { echo "wasm_restore.sh: $bin/ZUV-ISH.EXE is not built" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
conference_log $((200 * 1000 * 1000)) > "$dir/CONF.LOG"
log="$dir/RESTORE.LOG"
half=$((100 * 1000 * 1000))
{ head -c $half "$dir/CONF.LOG"; cat "$here/../samples/CONF-LOG.TXT"; tail -c +$((half + 1)) "$dir/CONF.LOG"; } > "$log"
rm -f "$dir/CONF.LOG"

mkdir "$dir/NATIVE" "$dir/WASM"
restored="GPL-2 LONG.TXT MEMO.TXT"
native="cd '$dir/NATIVE' && rm -f $restored ZUV-ISH.LOG && ln -sf '$log' RESTORE.LOG && DOSDRIVES='C=$dir/NATIVE' COMSPEC='$bin/COMMAND.COM' '$bin/ZUV-ISH.EXE' RESTORE.LOG"
wasm="cd '$dir/WASM' && rm -f $restored ZUV-ISH.LOG && node '$here/../hosts/web/zuv_run_cli.js' '$module' '$log'"
for side in NATIVE WASM; do
  cmd=$native; [ $side = WASM ] && cmd=$wasm
  bash -c "$cmd" >/dev/null 2>&1 || true
  (cd "$dir/$side" && sha256sum --quiet -c "$here/../samples/expected.sha256") ||
    { echo "wasm_restore.sh: the $side restore did not give the sample's files" >&2; exit 1; }
done
compare "restore of a 200 MB log: wasm/node vs native" 3 "$wasm" "$native"
# Node and the module take the same memory whatever the input's size: the
# log is read in pieces, never held.
peak_mib "restore of a 200 MB log by wasm/node, peak" "the sample's + 64" "bash -c \"$wasm\""
small="cd '$dir/WASM' && rm -f $restored ZUV-ISH.LOG && node '$here/../hosts/web/zuv_run_cli.js' '$module' '$here/../samples/CONF-LOG.TXT'"
peak_mib "the sample alone by wasm/node, peak" "-" "bash -c \"$small\""
