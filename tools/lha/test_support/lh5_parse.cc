#include "tools/lha/test_support/lh5_parse.h"

#include <algorithm>

#include "tools/lha/test_support/lh5_match_finder.h"

namespace lzh {
namespace {

constexpr uint32_t kChainLimit = 256;
// Once a match this long is in hand, the look one byte further searches a
// quarter of the chain: a longer match there rarely pays for the time.
constexpr uint32_t kGoodMatch = 16;
// A match this long is taken without looking one byte further.
constexpr uint32_t kLazyLimit = 96;
// A three-byte match this far back costs more bits than three literals.
constexpr uint32_t kFarShortMatch = 4096;

// The match, or none when literals would cost less.
Lh5Match worth_sending(Lh5Match m) {
  if (m.length < kShortestMatch || (m.length == kShortestMatch && m.distance > kFarShortMatch)) return Lh5Match{};
  return m;
}

// After this many literals in a row the data here is probably incompressible,
// and the search looks at every second position, then every third, up to
// every kWidestStride-th. Every position is still entered in the three-byte
// chains, so a repeat that starts later is found at the first position
// looked at inside it.
constexpr size_t kPlainRun = 64;
constexpr size_t kWidestStride = 8;

bool worth_looking(size_t literal_run, size_t pos) {
  if (literal_run < kPlainRun) return true;
  return pos % std::min(kWidestStride, literal_run / kPlainRun + 1) == 0;
}

Lh5Code literal(unsigned char byte) { return {byte, 0}; }
Lh5Code match_code(const Lh5Match& m) {
  return {static_cast<uint16_t>(256 + m.length - kShortestMatch), static_cast<uint16_t>(m.distance - 1)};
}

}  // namespace

std::vector<Lh5Code> parse_lh5(std::string_view data, size_t start) {
  std::vector<Lh5Code> codes;
  const size_t size = data.size();
  if (start >= size) return codes;
  codes.reserve((size - start) / 4 + 16);
  Lh5MatchFinder finder(data);
  for (size_t p = start > kWindowSize ? start - kWindowSize : 0; p < start; ++p) finder.insert(p);
  size_t pos = start;
  Lh5Match pending = worth_sending(finder.longest(pos, kLazyLimit, kChainLimit));
  finder.insert(pos);
  // Lazy evaluation: a match found at pos is emitted only when the match at
  // pos + 1 is not longer; otherwise pos goes out as a literal.
  size_t literal_run = 0;
  while (pos < size) {
    if (pending.length == 0) {
      codes.push_back(literal(static_cast<unsigned char>(data[pos])));
      ++pos;
      ++literal_run;
      if (pos < size) {
        if (worth_looking(literal_run, pos)) {
          pending = worth_sending(finder.longest(pos, kLazyLimit, kChainLimit));
          finder.insert(pos);
        } else {
          finder.insert_shortest(pos);
        }
      }
      continue;
    }
    literal_run = 0;
    Lh5Match next;
    if (pending.length < kLazyLimit && pos + 1 < size) {
      next = worth_sending(
          finder.longest(pos + 1, kLazyLimit, pending.length >= kGoodMatch ? kChainLimit / 4 : kChainLimit,
                         pending.length));
      finder.insert(pos + 1);
      if (next.length > pending.length) {
        codes.push_back(literal(static_cast<unsigned char>(data[pos])));
        ++pos;
        pending = next;
        continue;
      }
    } else if (pos + 1 < size) {
      finder.insert(pos + 1);
    }
    codes.push_back(match_code(pending));
    size_t end = pos + pending.length;
    for (size_t p = pos + 2; p < end; ++p) finder.insert(p);
    pos = end;
    pending = Lh5Match{};
    if (pos < size) {
      pending = worth_sending(finder.longest(pos, kLazyLimit, kChainLimit));
      finder.insert(pos);
    }
  }
  return codes;
}

}  // namespace lzh
