#!/usr/bin/env bash
# Installs the build into a fresh prefix and restores the sample from a shell
# that has only PATH and COMSPEC set (and the drive table).
set -euo pipefail
build=$1
samples=$2
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in ZUV-ISH.EXE HDRCUT.EXE COMMAND.COM ISH.COM LHA.EXE zuv-ish hdrcut; do
  [ -e "$prefix/bin/$f" ] || { echo "missing $prefix/bin/$f"; exit 1; }
done
cp "$samples/CONF-LOG.TXT" "$work/"
cd "$work"
env -i PATH="$prefix/bin:/usr/bin:/bin" COMSPEC="$prefix/bin/COMMAND.COM" LC_ALL=C \
  zuv-ish CONF-LOG.TXT >/dev/null 2>&1
sha256sum -c "$samples/expected.sha256"
