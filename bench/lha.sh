#!/usr/bin/env bash
# LHA.EXE beside its peers, in one run: packing LONG.TXT against gzip -9
# (size and time), a table of text, repetitive and random inputs packed
# against gzip -9 (size and time), extracting a ~50 MB -lh5- member against 7z and lhasa,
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

# Inputs whose repeats lie within the 8 KiB window: near copies (one byte
# changed in each) and exact copies of a random block, a short pattern, runs,
# and noise (seeded, the same every run), each packed beside gzip -9.
mkdir table
cp LONG.TXT table/
python3 - <<'PY'
import random
def block(size, seed): return random.Random(seed).randbytes(size)
def near(b, copies, seed):
    r = random.Random(seed); out = bytearray()
    for _ in range(copies):
        c = bytearray(b); c[r.randrange(len(c))] = r.randrange(256); out += c
    return bytes(out)
def save(name, data): open("table/" + name, "wb").write(data)
b4000 = block(4000, 1)
save("NEAR10.DAT", near(b4000, 10, 2))
save("NEAR100.DAT", near(b4000, 100, 2))
save("NEAR5000.DAT", near(b4000, 5000, 2))
save("NEAR8000.DAT", near(block(8000, 3), 1000, 4))
for n in (500, 2000, 8000, 8192):
    save(f"EXACT{n}.DAT", block(n, n) * (4_000_000 // n))
save("PAT71.DAT", (block(71, 71) * (20_000_000 // 71 + 1))[:20_000_000])
save("RUNS.DAT", b"\0" * 5_000_000 + b"A" * 3_000_000 + b"ab" * 1_000_000)
save("RANDOM.DAT", block(4_000_000, 9))
PY
# time_packings FILE REPS: sets `ours` and `peer` to the median seconds of one
# packing of table/FILE by LHA a and by gzip -9, each timed run being REPS
# packings in one shell; T.LZH and T.gz are packings of the last run.
# Each packing makes an archive of its own (`a` would add to the one of the
# run before) in a folder of its own, all made and emptied untimed: the
# archive's folder is looked up at each packing, and one that filled up run
# by run would slow the later ones.
time_packings() {
  local f=$1 reps=$2 i ours_times=() peer_times=()
  for ((i = 0; i < BENCH_RUNS; i++)); do
    rm -rf out && mkdir out && (cd out && mkdir $(seq -f 'o%g' 0 $((reps - 1))))
    ours_times+=("$(seconds_of "cd table && for ((k = 0; k < $reps; k++)); do '$lha' a ../out/o\$k/T.LZH $f; done")")
    peer_times+=("$(seconds_of "for ((k = 0; k < $reps; k++)); do gzip -9 -c table/$f > T.gz; done")")
  done
  mv out/o0/T.LZH T.LZH
  rm -rf out
  ours=$(printf '%s\n' "${ours_times[@]}" | median | sed "s|\$| / $reps|" | bc -l)
  peer=$(printf '%s\n' "${peer_times[@]}" | median | sed "s|\$| / $reps|" | bc -l)
}

printf '%-14s %10s %10s %-5s %10s %6s %8s %8s %6s\n' input size "LHA a" "" "gzip -9" ratio "LHA s" "gzip s" time
for f in LONG.TXT NEAR10.DAT NEAR100.DAT NEAR5000.DAT NEAR8000.DAT EXACT500.DAT EXACT2000.DAT EXACT8000.DAT \
         EXACT8192.DAT PAT71.DAT RUNS.DAT RANDOM.DAT; do
  # A small input packs in a few milliseconds, less than the shell and the
  # clock around one timed run cost: such a run times 50 packings in one
  # shell, so that the figure is the programs' own.
  size=$(stat -c %s "table/$f")
  reps=1
  ((size < 1000000)) && reps=50
  time_packings "$f" "$reps"
  packed=$(stat -c %s T.LZH) gz=$(stat -c %s T.gz)
  method=$(head -c 7 T.LZH | tail -c 5)
  mkdir check
  (cd check && lhasa x ../T.LZH >/dev/null && cmp -s ./* "../table/$f") || echo "$f: the archive does not give it back"
  rm -rf check
  printf '%-14s %10d %10d %-5s %10d %6.2f %8.3f %8.3f %6.2f\n' "$f" "$size" "$packed" "$method" "$gz" \
    "$(echo "$packed / $gz" | bc -l)" "$ours" "$peer" "$(echo "$ours / $peer" | bc -l)"
done
echo "(archive against gzip -9's file, medians of $BENCH_RUNS runs, each of 50 packings below 1 MB;"
echo " goal: ratio <= 1.3, -lh0- where -lh5- is not smaller, time <= 1.0)"
# What any packing costs before there is anything to pack (starting, the
# archive's name looked up, written under a temporary name and renamed),
# for reading the small rows above: what they take beyond it is the packing.
head -c 100 table/RANDOM.DAT > table/TINY.DAT
time_packings TINY.DAT 50
printf '%-44s ours %8.3f ms  gzip -9 %8.3f ms  (100 bytes, %s; no goal)\n' "one packing's fixed cost" \
  "$(echo "$ours * 1000" | bc -l)" "$(echo "$peer * 1000" | bc -l)" "$(head -c 7 T.LZH | tail -c 5)"
rm -rf table T.LZH T.gz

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
