#include "tools/lha/huffman_code.h"

#include <algorithm>
#include <queue>
#include <utility>

namespace lzh {
namespace {

// Depth of every leaf of a Huffman tree over the used symbols.
std::vector<uint8_t> tree_depths(const std::vector<uint32_t>& frequencies) {
  struct Node {
    uint64_t weight;
    int left;
    int right;
    int symbol;
  };
  std::vector<Node> nodes;
  using Entry = std::pair<uint64_t, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  for (size_t s = 0; s < frequencies.size(); ++s) {
    if (frequencies[s] == 0) continue;
    nodes.push_back({frequencies[s], -1, -1, static_cast<int>(s)});
    queue.push({frequencies[s], static_cast<int>(nodes.size() - 1)});
  }
  while (queue.size() > 1) {
    Entry a = queue.top();
    queue.pop();
    Entry b = queue.top();
    queue.pop();
    nodes.push_back({a.first + b.first, a.second, b.second, -1});
    queue.push({a.first + b.first, static_cast<int>(nodes.size() - 1)});
  }
  std::vector<uint8_t> depths(frequencies.size(), 0);
  std::vector<std::pair<int, int>> stack = {{queue.top().second, 0}};
  while (!stack.empty()) {
    auto [index, depth] = stack.back();
    stack.pop_back();
    const Node& node = nodes[static_cast<size_t>(index)];
    if (node.symbol >= 0) {
      depths[static_cast<size_t>(node.symbol)] = static_cast<uint8_t>(std::min(depth, 255));
    } else {
      stack.push_back({node.left, depth + 1});
      stack.push_back({node.right, depth + 1});
    }
  }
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
