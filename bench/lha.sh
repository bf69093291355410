#!/usr/bin/env bash
# LHA.EXE beside its peers, in one run: packing LONG.TXT against gzip -9
# (size and time), extracting a ~50 MB -lh5- member against 7z and lhasa,
# stored members against lhasa, and the peak memory of `a` and `e` on ~50 MB.
# Usage: bench/lha.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/measure.sh"
lha="$build/bin/LHA.EXE"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export DOSDRIVES="C=$work" TZ=UTC

# LONG.TXT, the text of the DOS LHA fixture.
mkdir src
(cd src && lhasa x "$here/../testdata/lzh/lha213/lh5_long.lzh" >/dev/null)
long=$(ls src)
mv "src/$long" LONG.TXT
rmdir src

# ~50 MB of text and binary data: LONG.TXT again and again, with pieces of
# pseudo-random bytes between (seeded, the same every run).
python3 - <<'PY'
import random
text = open("LONG.TXT", "rb").read()
r = random.Random(14)
with open("BIG.DAT", "wb") as out:
    size = 0
    while size < 50_000_000:
        out.write(text); size += len(text)
        noise = r.randbytes(300_000); out.write(noise); size += len(noise)
PY
python3 -c "import random; open('STORED.BIN','wb').write(random.Random(15).randbytes(50_000_000))"

"$lha" a LONG.LZH LONG.TXT >/dev/null
gzip -9 -c LONG.TXT > LONG.TXT.gz
ours=$(stat -c %s LONG.LZH)
theirs=$(stat -c %s LONG.TXT.gz)
# The member's -lh5- data: the archive less its header and end marker.
member=$(python3 -c "
import struct,sys
b=open('LONG.LZH','rb').read()
print(struct.unpack_from('<I',b,7)[0])")
printf '%-44s ours %8d B  gzip -9 %8d B  (goal: member <= 82500 B)\n' "LONG.TXT packed (-lh5- member data)" "$member" "$(( theirs - 18 - 9 ))"
printf '%-44s archive %d B, gzip file %d B\n' "" "$ours" "$theirs"
compare "LHA a LONG.TXT vs gzip -9 (time)" 1.0 \
  "rm -f T.LZH; '$lha' a T.LZH LONG.TXT" "gzip -9 -c LONG.TXT > T.gz"

"$lha" a BIG.LZH BIG.DAT >/dev/null
"$lha" a STORED.LZH STORED.BIN >/dev/null
python3 -c "
b=open('BIG.LZH','rb').read(); print('BIG.DAT member:', b[2:7].decode(), len(b), 'bytes')
b=open('STORED.LZH','rb').read(); print('STORED.BIN member:', b[2:7].decode(), len(b), 'bytes')"
mkdir -p o1 o2 o3
compare "LHA e 50 MB -lh5- vs 7z x" - \
  "rm -f o1/*; cd o1 && '$lha' e ../BIG.LZH" "rm -f o2/*; 7z x -y -oo2 BIG.LZH"
compare "LHA e 50 MB -lh5- vs lhasa x" 1.0 \
  "rm -f o1/*; cd o1 && '$lha' e ../BIG.LZH" "rm -f o3/*; cd o3 && lhasa x ../BIG.LZH"
compare "LHA e 50 MB stored vs lhasa x" 1.0 \
  "rm -f o1/*; cd o1 && '$lha' e ../STORED.LZH" "rm -f o3/*; cd o3 && lhasa x ../STORED.LZH"
rm -f o1/* o2/* o3/*
peak_mib "LHA a, 50 MB" 16 "'$lha' a PEAK.LZH BIG.DAT"
peak_mib "LHA e, 50 MB -lh5-" 16 "sh -c 'cd o1 && \"$lha\" e ../BIG.LZH'"
rm -f o1/*
peak_mib "LHA e, 50 MB stored" 16 "sh -c 'cd o1 && \"$lha\" e ../STORED.LZH'"
peak_mib "gzip -9, 50 MB (for scale)" - "sh -c 'gzip -9 -c BIG.DAT > /dev/null'"
