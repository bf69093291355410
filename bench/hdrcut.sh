#!/usr/bin/env bash
# hdrcut on a 512 MiB file against `cp` of the same file, and its peak
# memory. hdrcut puts the cut file's data on the disk before it replaces the
# user's file, so the goal is set against a copy whose data is put on the disk
# too (`sync -d`); against cp alone the figure is shown without a goal. Each run starts from the same state: the file is a fresh hard link
# of one source (hdrcut moves the link to the backup and writes the file
# anew), and cp writes a fresh copy.
#   bench/hdrcut.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
source "$here/measure.sh"
hdrcut="$build/bin/HDRCUT.EXE"
[ -x "$hdrcut" ] || { echo "hdrcut.sh: $hdrcut is not built" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
head -c $((512 << 20)) /dev/urandom > "$dir/SOURCE"
ours="rm -f '$dir/BIG.000' '$dir/BIG.BIN' && ln '$dir/SOURCE' '$dir/BIG.BIN' && cd '$dir' && DOSDRIVES='C=$dir' '$hdrcut' BIG.BIN"
peer="rm -f '$dir/COPY.BIN' && cp '$dir/SOURCE' '$dir/COPY.BIN'"

# Once first, checked: the whole file less its header, the backup intact.
bash -c "$ours"
cmp -s <(tail -c +129 "$dir/SOURCE") "$dir/BIG.BIN" || { echo "hdrcut.sh: BIG.BIN is not the file less 128 bytes" >&2; exit 1; }
compare "hdrcut of 512 MiB vs cp + sync -d" 1.1 "$ours" "$peer && sync -d '$dir/COPY.BIN'"
compare "hdrcut of 512 MiB vs cp (no goal)" - "$ours" "$peer"
# The same work as hdrcut's by a shell tool: all bytes shifted by 128, which
# no page-sharing copy can do; for reading the figure above.
compare "hdrcut of 512 MiB vs tail -c +129 (no goal)" - "$ours" \
  "rm -f '$dir/COPY.BIN' && tail -c +129 '$dir/SOURCE' > '$dir/COPY.BIN'"
rm -f "$dir/BIG.000" "$dir/BIG.BIN" && ln "$dir/SOURCE" "$dir/BIG.BIN"
peak_mib "hdrcut of 512 MiB, peak memory" 16 "env -C '$dir' DOSDRIVES='C=$dir' '$hdrcut' BIG.BIN"
