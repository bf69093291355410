#include "tools/lha/lh5_encoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>

#include "tools/lha/bit_writer.h"
#include "tools/lha/huffman_code.h"
#include "tools/lha/lh5_optimal.h"

namespace lzh {
namespace {

constexpr size_t kCSymbols = 510;
constexpr size_t kPSymbols = 14;
constexpr size_t kTSymbols = 19;

// Distance class: the number of significant bits of distance - 1.
uint32_t position_class(uint32_t position) {
  return static_cast<uint32_t>(std::bit_width(position));
}

// A table in use: lengths and codes (none where only its size is wanted),
// or one symbol sent in the one-symbol form and decoded from zero bits.
struct Table {
  std::vector<uint8_t> lengths;
  std::vector<uint16_t> codes;
  int only_symbol = -1;

  template <typename Sink>
  void put(Sink& out, size_t symbol) const {
    if (only_symbol >= 0) return;
    if constexpr (requires { Sink::kCountsOnly; }) {
      out.put(0, lengths[symbol]);
    } else {
      out.put(codes[symbol], lengths[symbol]);
    }
  }
};

// Whether a table is built to write (its codes too) or only to count bits.
enum class Use { kWrite, kCount };

Table build_table(const std::vector<uint32_t>& frequencies, Use use) {
  Table table;
  table.lengths = code_lengths(frequencies);
  auto used = std::find_if(frequencies.begin(), frequencies.end(), [](uint32_t f) { return f != 0; });
  if (std::all_of(table.lengths.begin(), table.lengths.end(), [](uint8_t l) { return l == 0; })) {
    table.only_symbol = used == frequencies.end() ? 0 : static_cast<int>(used - frequencies.begin());
  }
  if (use == Use::kWrite) table.codes = canonical_codes(table.lengths);
  return table;
}

// The C table may not take the one-symbol form: one reader (libarchive)
// refuses it. A second, unused symbol of length 1 keeps the code complete.
Table build_c_table(const std::vector<uint32_t>& frequencies, Use use) {
  Table table = build_table(frequencies, use);
  if (table.only_symbol < 0) return table;
  size_t used = static_cast<size_t>(table.only_symbol);
  table.only_symbol = -1;
  table.lengths.assign(kCSymbols, 0);
  table.lengths[used] = 1;
  table.lengths[used == 0 ? 1 : 0] = 1;
  if (use == Use::kWrite) table.codes = canonical_codes(table.lengths);
  return table;
}

size_t used_count(const std::vector<uint8_t>& lengths) {
  size_t n = lengths.size();
  while (n > 0 && lengths[n - 1] == 0) --n;
  return n;
}

// The C lengths as T symbols: 0 one zero, 1 (+4 bits) 3-18 zeros, 2 (+9
// bits) 20 or more zeros, k >= 3 a length of k - 2.
struct TSymbol {
  uint8_t symbol;
  uint16_t extra;
};

std::vector<TSymbol> c_lengths_as_t_symbols(const std::vector<uint8_t>& lengths) {
  std::vector<TSymbol> out;
  const size_t n = used_count(lengths);
  for (size_t i = 0; i < n;) {
    if (lengths[i] != 0) {
      out.push_back({static_cast<uint8_t>(lengths[i] + 2), 0});
      ++i;
      continue;
    }
    size_t run = 0;
    while (i + run < n && lengths[i + run] == 0) ++run;
    i += run;
    if (run <= 2) {
      for (size_t k = 0; k < run; ++k) out.push_back({0, 0});
    } else if (run <= 18) {
      out.push_back({1, static_cast<uint16_t>(run - 3)});
    } else if (run == 19) {
      out.push_back({0, 0});
      out.push_back({1, 15});
    } else {
      out.push_back({2, static_cast<uint16_t>(run - 20)});
    }
  }
  return out;
}

// Counts the bits a table would take instead of writing them, so that the
// size of a block comes from the very code that writes it.
struct BitCounter {
  static constexpr bool kCountsOnly = true;
  size_t bits = 0;
  void put(uint32_t, int count) { bits += static_cast<size_t>(count); }
};

// One length in the "pt" form: 0-6 in three bits, 7 and up as length - 4
// one bits and a zero.
template <typename Sink>
void put_pt_length(Sink& out, uint8_t length) {
  if (length < 7) {
    out.put(length, 3);
  } else {
    out.put((1u << (length - 3)) - 2, length - 3);
  }
}

// A T or P table. For T, a 2-bit count of zero lengths at indexes 3..5
// follows the third length.
template <typename Sink>
void put_pt_table(Sink& out, const Table& table, int count_bits, bool with_zero_field) {
  if (table.only_symbol >= 0) {
    out.put(0, count_bits);
    out.put(static_cast<uint32_t>(table.only_symbol), count_bits);
    return;
  }
  const size_t n = used_count(table.lengths);
  out.put(static_cast<uint32_t>(n), count_bits);
  for (size_t i = 0; i < n;) {
    put_pt_length(out, table.lengths[i]);
    ++i;
    if (with_zero_field && i == 3) {
      uint32_t zeros = 0;
      while (zeros < 3 && i + zeros < n && table.lengths[i + zeros] == 0) ++zeros;
      out.put(zeros, 2);
      i += zeros;
    }
  }
}

// How often each C symbol and each distance class occurs in some codes.
struct SymbolCounts {
  std::vector<uint32_t> c = std::vector<uint32_t>(kCSymbols, 0);
  std::vector<uint32_t> p = std::vector<uint32_t>(kPSymbols, 0);

  void add(const Lh5Code* codes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      ++c[codes[i].symbol];
      if (codes[i].symbol >= 256) ++p[position_class(codes[i].position)];
    }
  }
  void add(const SymbolCounts& other) {
    for (size_t s = 0; s < kCSymbols; ++s) c[s] += other.c[s];
    for (size_t s = 0; s < kPSymbols; ++s) p[s] += other.p[s];
  }
};

// The three tables of one block and the C lengths as T symbols.
struct BlockTables {
  Table c;
  Table p;
  Table t;
  std::vector<TSymbol> c_sequence;
};

BlockTables build_block_tables(const SymbolCounts& counts, Use use) {
  BlockTables tables;
  tables.c = build_c_table(counts.c, use);
  tables.p = build_table(counts.p, use);
  tables.c_sequence = c_lengths_as_t_symbols(tables.c.lengths);
  std::vector<uint32_t> t_freq(kTSymbols, 0);
  for (const TSymbol& s : tables.c_sequence) ++t_freq[s.symbol];
  tables.t = build_table(t_freq, use);
  return tables;
}

// Everything of a block before its codes: the code count and the tables.
template <typename Sink>
void put_block_head(Sink& out, const BlockTables& tables, size_t count) {
  out.put(static_cast<uint32_t>(count), 16);
  put_pt_table(out, tables.t, 5, true);
  out.put(static_cast<uint32_t>(used_count(tables.c.lengths)), 9);
  for (const TSymbol& s : tables.c_sequence) {
    tables.t.put(out, s.symbol);
    if (s.symbol == 1) out.put(s.extra, 4);
    if (s.symbol == 2) out.put(s.extra, 9);
  }
  put_pt_table(out, tables.p, 4, false);
}

// The bits of a whole block of `count` codes with these symbol counts,
// without writing it: the head as written, then each code's Huffman bits and
// its distance bits (a class k >= 2 carries k - 1 of them).
size_t block_bits(const SymbolCounts& counts, size_t count) {
  const BlockTables tables = build_block_tables(counts, Use::kCount);
  BitCounter head;
  put_block_head(head, tables, count);
  size_t bits = head.bits;
  for (size_t s = 0; s < kCSymbols; ++s) bits += size_t{counts.c[s]} * tables.c.lengths[s];
  for (size_t k = 0; k < kPSymbols; ++k) {
    const size_t code_bits = tables.p.only_symbol >= 0 ? 0 : tables.p.lengths[k];
    bits += size_t{counts.p[k]} * (code_bits + (k >= 2 ? k - 1 : 0));
  }
  return bits;
}

void put_block(BitWriter& out, const Lh5Code* codes, size_t count) {
  SymbolCounts counts;
  counts.add(codes, count);
  const BlockTables tables = build_block_tables(counts, Use::kWrite);
  put_block_head(out, tables, count);
  for (size_t i = 0; i < count; ++i) {
    tables.c.put(out, codes[i].symbol);
    if (codes[i].symbol < 256) continue;
    uint32_t position = codes[i].position;
    uint32_t cls = position_class(position);
    tables.p.put(out, cls);
    if (cls >= 2) out.put(position, static_cast<int>(cls - 1));
  }
}

// Every block length on offer is a whole number of these, so the symbol
// counts of a piece this long, taken once, add up to those of any block.
constexpr size_t kCountPiece = 4096;
static_assert(std::all_of(std::begin(kBlockCodeChoices), std::end(kBlockCodeChoices),
                          [](size_t n) { return n % kCountPiece == 0 && n <= 65535; }));

std::vector<SymbolCounts> count_pieces(const std::vector<Lh5Code>& codes) {
  std::vector<SymbolCounts> pieces((codes.size() + kCountPiece - 1) / kCountPiece);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const size_t start = i * kCountPiece;
    pieces[i].add(codes.data() + start, std::min(kCountPiece, codes.size() - start));
  }
  return pieces;
}

// The bits of blocks weighed already, by the pieces they span (the codes
// of pieces first to last): the cut by cost and the equal cuts weigh many
// of the same blocks, a short input's one or two blocks all of them.
class WeighedBlocks {
 public:
  size_t bits(size_t first, size_t last, const SymbolCounts& counts, size_t count) {
    const auto [at, is_new] = bits_.try_emplace({first, last}, 0);
    if (is_new) at->second = block_bits(counts, count);
    return at->second;
  }

 private:
  std::map<std::pair<size_t, size_t>, size_t> bits_;
};

// The bits of all blocks of `block_codes` codes (a multiple of the piece).
size_t stream_bits(const std::vector<SymbolCounts>& pieces, size_t code_count, size_t block_codes,
                   WeighedBlocks& weighed) {
  const size_t per_block = block_codes / kCountPiece;
  size_t bits = 0;
  for (size_t first = 0; first < pieces.size(); first += per_block) {
    SymbolCounts block;
    const size_t last = std::min(pieces.size(), first + per_block);
    for (size_t i = first; i < last; ++i) block.add(pieces[i]);
    bits += weighed.bits(first, last, block, std::min(block_codes, code_count - first * kCountPiece));
  }
  return bits;
}

// The block length on offer that packs the codes smallest, and its bits.
// Short blocks follow the changing statistics of long texts, long ones
// save table bytes on short files; which wins depends on the data, and the
// sizes are known exactly without writing a single block.
std::pair<size_t, size_t> best_block_codes(const std::vector<Lh5Code>& codes,
                                           const std::vector<SymbolCounts>& pieces, WeighedBlocks& weighed) {
  size_t best_bits = SIZE_MAX;
  size_t best = kBlockCodeChoices[0];
  for (size_t block_codes : kBlockCodeChoices) {
    const size_t bits = stream_bits(pieces, codes.size(), block_codes, weighed);
    // Ties keep the shorter blocks, chosen first.
    if (bits < best_bits) {
      best_bits = bits;
      best = block_codes;
    }
    if (codes.size() <= block_codes) break;
  }
  return {best, best_bits};
}

// Block lengths (in codes) chosen by cost: the pieces start as blocks of
// their own, and the two neighbours whose merging saves the most bits are
// merged, again and again, while merging saves anything. Where the data
// changes its character a block ends; where it stays alike, one set of
// tables serves a long stretch. The result is never worse than the best
// equal-length cut.
constexpr size_t kMostFirstBlocks = 16;

std::vector<size_t> split_by_cost(const std::vector<Lh5Code>& codes) {
  const std::vector<SymbolCounts> pieces = count_pieces(codes);
  struct Block {
    SymbolCounts counts;
    size_t count;
    size_t bits;
    size_t first;  // the pieces it spans
    size_t last;
  };
  WeighedBlocks weighed;
  // Many pieces (literals only, where data does not repeat) start in
  // groups: each merge weighs whole tables, and a few dozen blocks a chunk
  // are choice enough.
  const size_t group = std::min((pieces.size() + kMostFirstBlocks - 1) / kMostFirstBlocks, 65535 / kCountPiece);
  std::vector<Block> blocks;
  for (size_t i = 0; i < pieces.size(); i += group) {
    Block b{pieces[i], 0, 0, i, std::min(pieces.size(), i + group)};
    for (size_t k = i + 1; k < b.last; ++k) b.counts.add(pieces[k]);
    b.count = std::min(group * kCountPiece, codes.size() - i * kCountPiece);
    b.bits = weighed.bits(b.first, b.last, b.counts, b.count);
    blocks.push_back(std::move(b));
  }
  // saving[i]: bits saved by merging blocks i and i + 1 (and the merged bits).
  auto merged = [&](size_t i) {
    Block m{blocks[i].counts, blocks[i].count + blocks[i + 1].count, 0, blocks[i].first, blocks[i + 1].last};
    m.counts.add(blocks[i + 1].counts);
    m.bits = m.count <= 65535 ? weighed.bits(m.first, m.last, m.counts, m.count) : SIZE_MAX;
    return m;
  };
  std::vector<Block> joined;
  for (size_t i = 0; i + 1 < blocks.size(); ++i) joined.push_back(merged(i));
  auto saving = [&](size_t i) -> long long {
    if (joined[i].bits == SIZE_MAX) return -1;
    return static_cast<long long>(blocks[i].bits + blocks[i + 1].bits) - static_cast<long long>(joined[i].bits);
  };
  while (!joined.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < joined.size(); ++i) {
      if (saving(i) > saving(best)) best = i;
    }
    if (saving(best) <= 0) break;
    blocks[best] = std::move(joined[best]);
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(best));
    if (best < joined.size()) joined[best] = merged(best);
    if (best > 0) joined[best - 1] = merged(best - 1);
  }
  size_t split_bits = 0;
  std::vector<size_t> lengths;
  for (const Block& b : blocks) {
    split_bits += b.bits;
    lengths.push_back(b.count);
  }
  const auto [uniform, uniform_bits] = best_block_codes(codes, pieces, weighed);
  if (uniform_bits < split_bits) {
    lengths.clear();
    for (size_t at = 0; at < codes.size(); at += uniform) lengths.push_back(std::min(uniform, codes.size() - at));
  }
  return lengths;
}

}  // namespace

void put_lh5_block(BitWriter& out, const Lh5Code* codes, size_t count) { put_block(out, codes, count); }

size_t lh5_block_bits(const Lh5Code* codes, size_t count) {
  SymbolCounts counts;
  counts.add(codes, count);
  return block_bits(counts, count);
}

std::pair<size_t, size_t> best_lh5_block_codes(const std::vector<Lh5Code>& codes) {
  WeighedBlocks weighed;
  return best_block_codes(codes, count_pieces(codes), weighed);
}

bool compress_lh5_stream(const std::function<size_t(char*, size_t)>& read,
                         const std::function<bool(std::string_view)>& write, size_t chunk_size) {
  chunk_size = std::max<size_t>(chunk_size, 1);
  // The window before the chunk, then the chunk itself. Left uncleared: a
  // short input touches no more of it than it fills.
  const size_t capacity = kWindowSize + chunk_size;
  // (new char[], as make_unique_for_overwrite is missing in some libraries.)
  const std::unique_ptr<char[]> buffer(new char[capacity]);
  size_t filled = 0;
  BitWriter out;
  std::string ready;
  Lh5OptimalParser parser;
  for (;;) {
    const size_t history = std::min<size_t>(filled, kWindowSize);
    std::memmove(buffer.get(), buffer.get() + filled - history, history);
    filled = history;
    while (filled < history + chunk_size) {
      const size_t n = read(buffer.get() + filled, history + chunk_size - filled);
      if (n == 0) break;
      filled += n;
    }
    if (filled == history) break;
    const std::vector<Lh5Code> codes = parser.parse(std::string_view(buffer.get(), filled), history);
    size_t at = 0;
    for (size_t length : split_by_cost(codes)) {
      put_block(out, codes.data() + at, length);
      at += length;
    }
    out.drain(ready);
    if (!ready.empty() && !write(ready)) return false;
    ready.clear();
  }
  ready = out.finish();
  return ready.empty() || write(ready);
}

std::string compress_lh5(std::string_view data) {
  std::string packed;
  size_t at = 0;
  compress_lh5_stream(
      [&](char* buffer, size_t size) {
        const size_t n = std::min(size, data.size() - at);
        std::copy_n(data.data() + at, n, buffer);
        at += n;
        return n;
      },
      [&](std::string_view bytes) {
        packed += bytes;
        return true;
      });
  return packed;
}

}  // namespace lzh
