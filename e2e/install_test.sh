#!/usr/bin/env bash
# Installs the build into a fresh prefix and restores the sample from a shell
# that has only PATH and COMSPEC set (and the drive table); then checks what
# the install brings for a Linux user: stripped programs, manual pages, an
# interpreter found beside the programs without COMSPEC, and the example
# settings file working where the front end reads it.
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

# No symbol table and no debug information in what was installed.
for f in ZUV-ISH.EXE HDRCUT.EXE COMMAND.COM ISH.COM LHA.EXE; do
  if readelf -S "$prefix/bin/$f" | grep -Eq '\.(symtab|debug_info)'; then
    echo "$f is not stripped"; exit 1
  fi
done

# The manual pages, gzipped, render without warnings; zuv-ish and hdrcut
# are found under their DOS names too.
for page in zuv-ish hdrcut ISH.COM LHA.EXE COMMAND.COM; do
  file="$prefix/share/man/man1/$page.1.gz"
  [ -e "$file" ] || { echo "missing $file"; exit 1; }
  warnings=$(gzip -dc "$file" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || { echo "$page.1: $warnings"; exit 1; }
done
man -M "$prefix/share/man" zuv-ish 2>/dev/null | grep -q 'EXIT STATUS' || { echo "man zuv-ish failed"; exit 1; }
man -M "$prefix/share/man" ZUV-ISH.EXE 2>/dev/null | grep -q 'EXIT STATUS' || { echo "man ZUV-ISH.EXE failed"; exit 1; }
man -M "$prefix/share/man" HDRCUT.EXE 2>/dev/null | grep -q 'MacBinary' || { echo "man HDRCUT.EXE failed"; exit 1; }

# Without COMSPEC and with the install off PATH, the interpreter beside the
# program is used; the example settings file, placed where the front end
# reads it, restores the same files.
cp "$prefix/share/zuv-ish/ZUV-ISH.DEF.example" "$prefix/bin/ZUV-ISH.DEF"
rm -rf "$work"/* && cp "$samples/CONF-LOG.TXT" "$work/"
env -i PATH=/usr/bin:/bin LC_ALL=C "$prefix/bin/zuv-ish" CONF-LOG.TXT >/dev/null 2>&1
sha256sum -c "$samples/expected.sha256"
iconv -f CP932 -t UTF-8 ZUV-ISH.LOG | grep -q 'ZUV-ISH.DEF」を使用します' || { echo "example not read"; exit 1; }
