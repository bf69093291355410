#include "tools/lha/huffman_code.h"

#include <algorithm>
#include <utility>

namespace lzh {
namespace {

// Depth of every leaf of a Huffman tree over the used symbols (two or
// more). The leaves sorted by weight and the merged nodes, which arise in
// order of weight, form two queues, so each step takes the lighter front;
// on equal weights a leaf goes first, and leaves of equal weight in symbol
// order, which keeps the tree the same from run to run.
std::vector<uint8_t> tree_depths(const std::vector<uint32_t>& frequencies) {
  // A leaf is its weight above its symbol in one word: sorting the words
  // orders by weight, then by symbol, and is faster than sorting pairs.
  std::vector<uint64_t> leaves;
  leaves.reserve(frequencies.size());
  for (size_t s = 0; s < frequencies.size(); ++s) {
    if (frequencies[s] != 0) leaves.push_back(uint64_t{frequencies[s]} << 16 | s);
  }
  std::sort(leaves.begin(), leaves.end());
  auto leaf_weight = [&](size_t i) { return leaves[i] >> 16; };
  const size_t n = leaves.size();
  // Node i < n is leaves[i]; node n + j the j-th merged node.
  std::vector<uint64_t> merged_weight(n - 1);
  std::vector<uint32_t> parent(2 * n - 1);
  size_t next_leaf = 0;
  size_t next_merged = 0;
  auto take = [&](size_t made) -> std::pair<size_t, uint64_t> {
    if (next_leaf < n && (next_merged == made || leaf_weight(next_leaf) <= merged_weight[next_merged])) {
      const size_t i = next_leaf++;
      return {i, leaf_weight(i)};
    }
    const size_t j = next_merged++;
    return {n + j, merged_weight[j]};
  };
  for (size_t made = 0; made + 1 < n; ++made) {
    const auto [a, weight_a] = take(made);
    const auto [b, weight_b] = take(made);
    merged_weight[made] = weight_a + weight_b;
    parent[a] = static_cast<uint32_t>(n + made);
    parent[b] = static_cast<uint32_t>(n + made);
  }
  // Parents come after their children, so one backward pass from the root
  // (the last merged node) gives every depth.
  std::vector<uint32_t> depth(2 * n - 1, 0);
  for (size_t node = 2 * n - 2; node-- > 0;) depth[node] = depth[parent[node]] + 1;
  std::vector<uint8_t> depths(frequencies.size(), 0);
  for (size_t i = 0; i < n; ++i) depths[leaves[i] & 0xFFFF] = static_cast<uint8_t>(std::min<uint32_t>(depth[i], 255));
  return depths;
}

}  // namespace

std::vector<uint8_t> code_lengths(const std::vector<uint32_t>& frequencies) {
  size_t used = static_cast<size_t>(
      std::count_if(frequencies.begin(), frequencies.end(), [](uint32_t f) { return f != 0; }));
  if (used < 2) return std::vector<uint8_t>(frequencies.size(), 0);
  // Flattening the weights until the tree fits keeps the code complete; it
  // ends at the latest when all weights are equal (depth 9 for 510 symbols).
  std::vector<uint32_t> weights = frequencies;
  for (;;) {
    std::vector<uint8_t> depths = tree_depths(weights);
    if (*std::max_element(depths.begin(), depths.end()) <= kLongestCode) return depths;
    for (uint32_t& w : weights) {
      if (w != 0) w = std::max<uint32_t>(1, w >> 1);
    }
  }
}

std::vector<uint16_t> canonical_codes(const std::vector<uint8_t>& lengths) {
  uint32_t count[kLongestCode + 2] = {};
  for (uint8_t length : lengths) ++count[length];
  count[0] = 0;
  uint32_t next[kLongestCode + 2] = {};
  uint32_t code = 0;
  for (int length = 1; length <= kLongestCode; ++length) {
    code = (code + count[length - 1]) << 1;
    next[length] = code;
  }
  std::vector<uint16_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s] != 0) codes[s] = static_cast<uint16_t>(next[lengths[s]]++);
  }
  return codes;
}

}  // namespace lzh
