#!/usr/bin/env bash
# The Windows release: installs the build into a fresh folder, checks that it
# holds the five programs, the example settings and the README at its top,
# and restores the sample with that folder's ZUV-ISH.EXE under Wine, first
# with Wine's cmd.exe as COMSPEC, then with the folder's COMMAND.COM.
set -euo pipefail
build=$1
samples=$2
run=$3   # the emulator script
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in ZUV-ISH.EXE HDRCUT.EXE COMMAND.COM ISH.COM LHA.EXE ZUV-ISH.DEF.example README-Windows.txt; do
  [ -f "$prefix/$f" ] || { echo "missing $f in the release folder"; exit 1; }
done
[ ! -e "$prefix/bin" ] || { echo "the release folder has a bin folder"; exit 1; }
for comspec in 'C:\windows\system32\cmd.exe' "Z:${prefix//\//\\}\\COMMAND.COM"; do
  work=$(mktemp -d "$prefix/work.XXXXXX")
  cp "$samples/CONF-LOG.TXT" "$work/"
  (cd "$work" && "$run" cmd.exe /c "set COMSPEC=$comspec&& Z:${prefix//\//\\}\\ZUV-ISH.EXE CONF-LOG.TXT" \
     >/dev/null 2>&1) || { echo "ZUV-ISH.EXE failed with COMSPEC=$comspec"; exit 1; }
  (cd "$work" && sha256sum -c "$samples/expected.sha256") || { echo "with COMSPEC=$comspec"; exit 1; }
done
