#include "tools/lha/lh5_encoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "tools/lha/bit_writer.h"
#include "tools/lha/huffman_code.h"

namespace lzh {
namespace {

constexpr size_t kCSymbols = 510;
constexpr size_t kPSymbols = 14;
constexpr size_t kTSymbols = 19;

// Distance class: the number of significant bits of distance - 1.
uint32_t position_class(uint32_t position) {
  return static_cast<uint32_t>(std::bit_width(position));
}

// A table in use: lengths and codes, or one symbol sent in the one-symbol
// form and decoded from zero bits.
struct Table {
  std::vector<uint8_t> lengths;
  std::vector<uint16_t> codes;
  int only_symbol = -1;

  void put(BitWriter& out, size_t symbol) const {
    if (only_symbol < 0) out.put(codes[symbol], lengths[symbol]);
  }
};

Table build_table(const std::vector<uint32_t>& frequencies) {
  Table table;
  table.lengths = code_lengths(frequencies);
  auto used = std::find_if(frequencies.begin(), frequencies.end(), [](uint32_t f) { return f != 0; });
  if (std::all_of(table.lengths.begin(), table.lengths.end(), [](uint8_t l) { return l == 0; })) {
    table.only_symbol = used == frequencies.end() ? 0 : static_cast<int>(used - frequencies.begin());
  }
  table.codes = canonical_codes(table.lengths);
  return table;
}

// The C table may not take the one-symbol form: one reader (libarchive)
// refuses it. A second, unused symbol of length 1 keeps the code complete.
Table build_c_table(const std::vector<uint32_t>& frequencies) {
  Table table = build_table(frequencies);
  if (table.only_symbol < 0) return table;
  size_t used = static_cast<size_t>(table.only_symbol);
  table.only_symbol = -1;
  table.lengths.assign(kCSymbols, 0);
  table.lengths[used] = 1;
  table.lengths[used == 0 ? 1 : 0] = 1;
  table.codes = canonical_codes(table.lengths);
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

// One length in the "pt" form: 0-6 in three bits, 7 and up as length - 4
// one bits and a zero.
void put_pt_length(BitWriter& out, uint8_t length) {
  if (length < 7) {
    out.put(length, 3);
  } else {
    out.put((1u << (length - 3)) - 2, length - 3);
  }
}

// A T or P table. For T, a 2-bit count of zero lengths at indexes 3..5
// follows the third length.
void put_pt_table(BitWriter& out, const Table& table, int count_bits, bool with_zero_field) {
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

void put_block(BitWriter& out, const Lh5Code* codes, size_t count) {
  std::vector<uint32_t> c_freq(kCSymbols, 0);
  std::vector<uint32_t> p_freq(kPSymbols, 0);
  for (size_t i = 0; i < count; ++i) {
    ++c_freq[codes[i].symbol];
    if (codes[i].symbol >= 256) ++p_freq[position_class(codes[i].position)];
  }
  const Table c = build_c_table(c_freq);
  const Table p = build_table(p_freq);
  const std::vector<TSymbol> c_sequence = c_lengths_as_t_symbols(c.lengths);
  std::vector<uint32_t> t_freq(kTSymbols, 0);
  for (const TSymbol& s : c_sequence) ++t_freq[s.symbol];
  const Table t = build_table(t_freq);

  out.put(static_cast<uint32_t>(count), 16);
  put_pt_table(out, t, 5, true);
  out.put(static_cast<uint32_t>(used_count(c.lengths)), 9);
  for (const TSymbol& s : c_sequence) {
    t.put(out, s.symbol);
    if (s.symbol == 1) out.put(s.extra, 4);
    if (s.symbol == 2) out.put(s.extra, 9);
  }
  put_pt_table(out, p, 4, false);
  for (size_t i = 0; i < count; ++i) {
    c.put(out, codes[i].symbol);
    if (codes[i].symbol < 256) continue;
    uint32_t position = codes[i].position;
    uint32_t cls = position_class(position);
    p.put(out, cls);
    if (cls >= 2) out.put(position, static_cast<int>(cls - 1));
  }
}

}  // namespace

std::string encode_lh5_blocks(const std::vector<Lh5Code>& codes, size_t block_codes) {
  BitWriter out;
  for (size_t start = 0; start < codes.size(); start += block_codes) {
    put_block(out, codes.data() + start, std::min(block_codes, codes.size() - start));
  }
  return out.finish();
}

std::string compress_lh5(std::string_view data) {
  const std::vector<Lh5Code> codes = parse_lh5(data);
  // Short blocks follow the changing statistics of long texts, long ones
  // save table bytes on short files; which wins depends on the data.
  std::string best;
  for (size_t block_codes : kBlockCodeChoices) {
    std::string packed = encode_lh5_blocks(codes, block_codes);
    if (!best.empty() && packed.size() >= best.size()) break;
    best = std::move(packed);
    if (codes.size() <= block_codes) break;
  }
  return best;
}

}  // namespace lzh
