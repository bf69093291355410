#include "tools/lha/lh5_optimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "tools/lha/huffman_code.h"
#include "tools/lha/lh5_tree_finder.h"

namespace lzh {
namespace {

// A match at least this long is taken as it is, and the positions inside
// it are not searched: longer choices there rarely pay for the time.
constexpr uint32_t kNiceLength = 32;
constexpr uint32_t kTreeDepth = 8;
// The longest candidates kept per position: the shorter lengths are still
// reachable through them, at a distance perhaps a little farther.
constexpr size_t kKeptCandidates = 6;
// Bits charged for a symbol that the previous pass did not use.
constexpr uint32_t kUnusedCost = 14;
// How much of the first chunk is parsed for the costs its parse starts from.
constexpr size_t kFirstSample = 32 * 1024;
// After this many positions in a row without a match the data is probably
// noise, and until a match turns up only the positions whose place modulo 7
// is 1, 2 or 4 are searched (and entered in the tree). Any two places
// modulo 7 differ by a difference of two of those, so for every distance
// each seven positions hold one searched whose copy that far back was
// searched too: a later repeat of the noise is found at most six bytes
// late, and four positions in seven cost nothing.
constexpr size_t kPlainRun = 64;
constexpr uint32_t kNoiseSample = 1u << 1 | 1u << 2 | 1u << 4;

bool searched_in_noise(size_t pos) { return (kNoiseSample >> (pos % 7)) & 1; }

constexpr size_t kCSymbols = 510;
constexpr size_t kPSymbols = 14;

uint32_t distance_class(uint32_t distance) { return static_cast<uint32_t>(std::bit_width(distance - 1)); }

// Bits of each literal, each match length and each distance class (its
// code and its extra bits).
struct Costs {
  std::array<uint32_t, 256> literal{};
  std::array<uint32_t, kLongestMatch + 1> length{};
  std::array<uint32_t, kPSymbols> distance{};
  uint32_t of_distance(uint32_t d) const { return distance[distance_class(d)]; }
};

uint32_t extra_bits(uint32_t cls) { return cls >= 2 ? cls - 1 : 0; }

// A first guess before any codes exist: literals by their frequency in the
// data, lengths and distances by a shape typical of text.
Costs first_costs(std::string_view data) {
  std::vector<uint32_t> counts(256, 0);
  for (unsigned char c : data) ++counts[c];
  std::vector<uint8_t> lengths = code_lengths(counts);
  Costs costs;
  for (size_t b = 0; b < 256; ++b) costs.literal[b] = lengths[b] == 0 ? (counts[b] ? 1 : kUnusedCost) : lengths[b] + 1u;
  for (uint32_t l = kShortestMatch; l <= kLongestMatch; ++l) {
    costs.length[l] = 4 + static_cast<uint32_t>(std::bit_width(l - kShortestMatch));
  }
  for (uint32_t k = 0; k < kPSymbols; ++k) costs.distance[k] = 3 + extra_bits(k);
  return costs;
}

// The costs that the codes of `codes` would have as one block.
// How often some codes use each C symbol and each distance class.
struct SymbolUse {
  std::vector<uint32_t> c = std::vector<uint32_t>(kCSymbols, 0);
  std::vector<uint32_t> p = std::vector<uint32_t>(kPSymbols, 0);
};

SymbolUse symbol_use(const std::vector<Lh5Code>& codes) {
  SymbolUse use;
  for (const Lh5Code& code : codes) {
    ++use.c[code.symbol];
    if (code.symbol >= 256) ++use.p[static_cast<size_t>(std::bit_width(uint32_t{code.position}))];
  }
  return use;
}

Costs costs_of(const SymbolUse& use) {
  const std::vector<uint32_t>& c = use.c;
  const std::vector<uint32_t>& p = use.p;
  const std::vector<uint8_t> c_lengths = code_lengths(c);
  const std::vector<uint8_t> p_lengths = code_lengths(p);
  auto cost = [](const std::vector<uint8_t>& lengths, size_t s, bool used) -> uint32_t {
    if (lengths[s] != 0) return lengths[s];
    return used ? 1 : kUnusedCost;  // the only symbol in use costs about nothing
  };
  Costs costs;
  for (size_t b = 0; b < 256; ++b) costs.literal[b] = cost(c_lengths, b, c[b] != 0);
  for (uint32_t l = kShortestMatch; l <= kLongestMatch; ++l) {
    const size_t s = 256 + l - kShortestMatch;
    costs.length[l] = cost(c_lengths, s, c[s] != 0);
  }
  for (uint32_t k = 0; k < kPSymbols; ++k) {
    const uint32_t code = p_lengths[k] != 0 ? p_lengths[k] : (p[k] != 0 ? 0 : kUnusedCost);
    costs.distance[k] = code + extra_bits(k);
  }
  return costs;
}

// How the cheapest parse found so far reaches a position: its bits, and
// the last code's length (1 for a literal) and distance.
// All three sit in one word, the bits highest, so that keeping the cheaper
// of two ways is a single comparison without a branch: which way wins is
// as good as random, and a mispredicted branch per weighed length cost
// more than the weighing itself. Of equal costs the longer code is kept
// (the length is stored inverted), which is the one from the earliest
// position: the way that was found first.
namespace arrival {
constexpr uint64_t kNone = ~uint64_t{0};
inline uint64_t of(uint32_t cost, uint32_t length, uint32_t distance) {
  return uint64_t{cost} << 32 | uint64_t{static_cast<uint16_t>(~length)} << 16 | distance;
}
inline uint32_t cost(uint64_t word) { return static_cast<uint32_t>(word >> 32); }
// The code part alone, kept for the way back.
inline uint32_t code(uint64_t word) { return static_cast<uint32_t>(word); }
inline uint16_t length(uint32_t code) { return static_cast<uint16_t>(~(code >> 16)); }
inline uint16_t distance(uint32_t code) { return static_cast<uint16_t>(code); }
}  // namespace arrival

// A code reaches at most kLongestMatch positions ahead, so the arrivals
// still open fit a short array that stays in the first-level cache: it
// covers kOpenStep positions and the reach beyond them, and moves on by
// kOpenStep at a time. Only each position's final code is kept for the way
// back.
constexpr size_t kOpenStep = 1024;
constexpr size_t kOpenSize = kOpenStep + kLongestMatch + 1;

// A run of positions inside a taken match, neither searched nor weighed:
// they follow the position of chosen entry `after`.
struct Skip {
  size_t after;
  size_t count;
};

// A long match of the chunk parsed before, placed by how far before that
// chunk's end it starts: the next chunk's history is those last bytes.
struct LastMatch {
  size_t from_end;
  uint32_t length;
  uint32_t distance;
};

// The matches of the nice length or more among `codes`, which cover the
// data up to its end, that reach into its last window; in rising order.
std::vector<LastMatch> last_long_matches(const std::vector<Lh5Code>& codes) {
  std::vector<LastMatch> matches;
  size_t back = 0;  // from the end of the data to the start of the code
  for (auto code = codes.rbegin(); code != codes.rend() && back < kWindowSize; ++code) {
    const uint32_t length = code->symbol < 256 ? 1 : code->symbol - 256u + kShortestMatch;
    back += length;
    if (length >= kNiceLength) matches.push_back({back, length, code->position + 1u});
  }
  std::reverse(matches.begin(), matches.end());
  return matches;
}

// Enters the history positions from `first` to `start` as skip() on each
// would, but the insides of the chunk before's long matches (whose last
// bytes the history is) with enter_repeat(), which is far cheaper there.
// Each match is checked against the bytes first, so the trees come out the
// same whatever the history holds.
void enter_history(Lh5TreeFinder& finder, std::string_view data, size_t first, size_t start,
                   const std::vector<LastMatch>& matches) {
  size_t p = first;  // the next position to enter
  for (const LastMatch& m : matches) {
    if (m.from_end > start + m.length) continue;  // ends before the data
    // The match covers [start - from_end, + length); its first position
    // is entered by a search, the rest agree with the bytes `distance` back.
    const size_t match_end = start + m.length - m.from_end;
    const size_t inside = match_end + 1 > m.length ? match_end + 1 - m.length : 0;
    const size_t from = std::max({inside, p, size_t{m.distance}});
    const size_t end = std::min(match_end, start);
    if (end <= from) continue;
    for (; p < from; ++p) finder.skip(p);
    if (std::memcmp(data.data() + from - m.distance, data.data() + from, end - from) == 0) {
      finder.enter_repeat(from, end - from, m.distance);
    } else {
      for (size_t q = from; q < end; ++q) finder.skip(q);
    }
    p = end;
  }
  for (; p < start; ++p) finder.skip(p);
}

// The buffers of a parse, kept from chunk to chunk: fresh memory for each
// would be cleared by the system again every time.
struct Workspace {
  Lh5TreeFinder finder{std::string_view(), kNiceLength, kTreeDepth};
  std::array<uint64_t, kOpenSize> open;
  // The final code of each position weighed, in order, and the runs
  // skipped between them. Repetitive data weighs a position in hundreds,
  // and one entry per position would touch memory it never needs. (Left
  // uncleared, and written by index: a vector's push_back at every
  // position showed in the time of the parse of noise.)
  std::unique_ptr<uint32_t[]> chosen;
  size_t chosen_capacity = 0;
  std::vector<Skip> skips;
  // The searches of a sample pass, for the pass over the whole chunk that
  // follows it: the candidates weighed at each position searched (at most
  // kKeptCandidates) and their count, in the order of the searches. They do
  // not depend on the costs, so the second pass need not search again.
  std::vector<Lh5Candidate> kept;
  std::vector<uint8_t> kept_counts;
  size_t kept_end = 0;  // the sample's length: its positions are all kept
  // The long matches at the end of the chunk parsed last.
  std::vector<LastMatch> last_matches;
};

// Where a pass takes its candidates from.
enum class Search {
  kFresh,          // the finder, started on the data anew
  kFreshAndKeep,   // the same, and they are kept for the next pass
  kKeptThenFresh,  // those kept, then the finder where they end, going on
};

// The cheapest cover of the first n positions from `start` under `costs`:
// for each position the cheapest way to arrive there, then the way back
// from the end. The candidates of a position are searched just before it
// is weighed, so none are stored (but those a sample pass keeps): the
// search and the weighing walk the data together.
// (A template on the source: testing it at every position showed in the
// time of the parse of noise and text.)
template <Search search>
std::vector<Lh5Code> cheapest_codes(std::string_view data, size_t start, size_t n, Workspace& work,
                                    const Costs& costs) {
  Lh5TreeFinder& finder = work.finder;
  if constexpr (search != Search::kKeptThenFresh) {
    finder.reset(data);
    enter_history(finder, data, start > kWindowSize ? start - kWindowSize : 0, start, work.last_matches);
  }
  constexpr bool keep = search == Search::kFreshAndKeep;
  if constexpr (keep) {
    work.kept.clear();
    work.kept_counts.clear();
    work.kept_end = n;
  }
  // The kept searches cover the positions before kept_end.
  const size_t replay_end = search == Search::kKeptThenFresh ? work.kept_end : 0;
  size_t next_kept = 0;
  size_t next_kept_count = 0;
  uint64_t* const open = work.open.data();
  std::fill(work.open.begin(), work.open.end(), arrival::kNone);
  open[0] = arrival::of(0, 1, 0);
  if (work.chosen_capacity < n + 1) {
    // (new uint32_t[], as make_unique_for_overwrite is missing in some libraries.)
    work.chosen.reset(new uint32_t[n + 1]);
    work.chosen_capacity = n + 1;
  }
  uint32_t* const chosen = work.chosen.get();
  size_t chosen_count = 0;
  std::vector<Skip>& skips = work.skips;
  skips.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data()) + start;
  auto relax = [](uint64_t& a, uint32_t total, uint32_t length, uint16_t distance) {
    a = std::min(a, arrival::of(total, length, distance));
  };
  size_t origin = 0;  // the position of open[0]
  std::array<Lh5Candidate, kLongestMatch + 1> found;
  size_t plain = 0;  // positions in a row searched without a match
  for (size_t i = 0; i < n; ++i) {
    if (i - origin >= kOpenStep) {
      std::copy(open + kOpenStep, open + kOpenSize, open);
      std::fill(open + (kOpenSize - kOpenStep), open + kOpenSize, arrival::kNone);
      origin += kOpenStep;
    }
    uint64_t* const at = open + (i - origin);
    const uint64_t reached = at[0];
    chosen[chosen_count++] = arrival::code(reached);
    const uint32_t here = arrival::cost(reached);
    relax(at[1], here + costs.literal[bytes[i]], 1, 0);
    if (plain >= kPlainRun && !searched_in_noise(start + i)) continue;
    const bool replay = search == Search::kKeptThenFresh && i < replay_end;
    size_t count;
    if (replay) {
      count = work.kept_counts[next_kept_count++];
      std::copy_n(work.kept.begin() + static_cast<std::ptrdiff_t>(next_kept), count, found.begin());
      next_kept += count;
    } else {
      count = finder.find_and_enter(start + i, found.data());
      if (keep) {
        const size_t first = count > kKeptCandidates ? count - kKeptCandidates : 0;
        work.kept.insert(work.kept.end(), found.begin() + static_cast<std::ptrdiff_t>(first),
                         found.begin() + static_cast<std::ptrdiff_t>(count));
        work.kept_counts.push_back(static_cast<uint8_t>(count - first));
      }
    }
    if (count == 0) {
      ++plain;
      continue;
    }
    plain = 0;
    const uint32_t longest = found[count - 1].length;
    // After a match of the nice length or more the parse goes on at its
    // end: the positions inside it are neither searched nor weighed, which
    // for long repeats would cost more time than it saved bytes.
    const size_t skipped = longest >= kNiceLength ? std::min<size_t>(longest, n - i) - 1 : 0;
    uint32_t length = kShortestMatch;
    // A parse of the first part only stops every match at its end.
    const size_t room = n - i;
    for (size_t k = count > kKeptCandidates ? count - kKeptCandidates : 0; k < count; ++k) {
      Lh5Candidate c = found[k];
      if (c.length > room) c.length = static_cast<uint16_t>(room);
      const uint32_t base = here + costs.of_distance(c.distance);
      // Past the nice length only the whole match is weighed: the
      // positions inside it were not searched, so stopping there early
      // could only be followed by literals.
      const uint32_t last = std::min<uint32_t>(c.length, kNiceLength);
      for (; length <= last; ++length) relax(at[length], base + costs.length[length], length, c.distance);
      if (c.length > last) {
        relax(at[c.length], base + costs.length[c.length], c.length, c.distance);
        length = c.length + 1u;
      }
    }
    if (skipped > 0) {
      // Yet each is entered in the tree: a later copy of these bytes is
      // found only through positions entered, and repetitive data would
      // otherwise lose its matches copy by copy. (A kept search's were
      // entered by the pass that kept it. That pass enters its last match
      // whole though it ends its parse short: the finder is then where the
      // pass over the whole chunk would have it.)
      if (!replay) finder.enter_repeat(start + i + 1, keep ? longest - 1 : skipped, found[count - 1].distance);
      skips.push_back({chosen_count - 1, skipped});
      i += skipped;
    }
  }
  chosen[chosen_count++] = arrival::code(open[n - origin]);
  std::vector<Lh5Code> codes;
  codes.reserve(n / 4 + 16);
  // The way back: every code starts at a position weighed, so walking the
  // entries back, past the skipped runs, finds each one.
  // Between two skipped runs a position's entry lies a fixed `shift`
  // before it: the positions of the runs skipped before it.
  size_t shift = 0;
  for (const Skip& s : skips) shift += s.count;
  size_t skip = skips.size();  // the runs before the entries still ahead
  for (size_t end = n; end > 0;) {
    while (skip > 0 && end <= shift + skips[skip - 1].after) shift -= skips[--skip].count;
    const uint32_t code = chosen[end - shift];
    const uint16_t length = arrival::length(code);
    if (length == 1) {
      codes.push_back({bytes[end - 1], 0});
      end -= 1;
    } else {
      codes.push_back(
          {static_cast<uint16_t>(256 + length - kShortestMatch), static_cast<uint16_t>(arrival::distance(code) - 1)});
      end -= length;
    }
  }
  std::reverse(codes.begin(), codes.end());
  return codes;
}

}  // namespace

struct Lh5OptimalParser::Model {
  // The symbols of the chunk before: their costs are worked out only when
  // another chunk follows.
  SymbolUse last_use;
  bool have_use = false;
  Workspace work;
};

Lh5OptimalParser::Lh5OptimalParser() = default;
Lh5OptimalParser::~Lh5OptimalParser() = default;

std::vector<Lh5Code> Lh5OptimalParser::parse(std::string_view data, size_t start) {
  if (start >= data.size()) return {};
  if (!model_) model_ = std::make_unique<Model>();
  Model& m = *model_;
  // A chunk is parsed with the costs of the codes of the chunk before,
  // which data keeps close enough; the first, from a guess, has its start
  // parsed first to give them.
  const size_t n = data.size() - start;
  std::vector<Lh5Code> codes;
  if (!m.have_use) {
    const Costs guess = first_costs(data.substr(start));
    const Costs costs = costs_of(symbol_use(
        cheapest_codes<Search::kFreshAndKeep>(data, start, std::min(n, kFirstSample), m.work, guess)));
    codes = cheapest_codes<Search::kKeptThenFresh>(data, start, n, m.work, costs);
  } else {
    codes = cheapest_codes<Search::kFresh>(data, start, n, m.work, costs_of(m.last_use));
  }
  m.last_use = symbol_use(codes);
  m.have_use = true;
  m.work.last_matches = last_long_matches(codes);
  return codes;
}

std::vector<Lh5Code> parse_lh5_optimal(std::string_view data, size_t start) {
  return Lh5OptimalParser().parse(data, start);
}

}  // namespace lzh
