/*
 * Cuts parsed codes into blocks, which are either written through one shared BitWriter or only
 * measured in bits.
 */
#include "tools/lha/test_support/lh5_plan.h"

#include <algorithm>

#include "tools/lha/bit_writer.h"
#include "tools/lha/lh5_encoder.h"
#include "tools/lha/lh5_optimal.h"

namespace lzh {

std::string encode_lh5_blocks(const std::vector<Lh5Code>& codes, size_t block_codes) {
  BitWriter out;
  // With block_codes 4, ten codes make blocks of 4, 4 and 2; zero would never advance.
  for (size_t start = 0; start < codes.size(); start += block_codes) {
    put_lh5_block(out, codes.data() + start, std::min(block_codes, codes.size() - start));
  }
  return out.finish();
}

size_t lh5_packed_size(const std::vector<Lh5Code>& codes, size_t block_codes) {
  size_t bits = 0;
  for (size_t start = 0; start < codes.size(); start += block_codes) {
    bits += lh5_block_bits(codes.data() + start, std::min(block_codes, codes.size() - start));
  }
  // Rounded once over the whole sum, not per block: 17 bits take 3 bytes.
  return (bits + 7) / 8;
}

Lh5Plan plan_lh5(std::string_view data) {
  Lh5Plan plan;
  plan.codes = parse_lh5_optimal(data);
  plan.block_codes = kBlockCodeChoices[0];
  // Empty data keeps packed_size 0 and the first block choice.
  if (plan.codes.empty()) return plan;
  const auto [block_codes, bits] = best_lh5_block_codes(plan.codes);
  plan.block_codes = block_codes;
  plan.packed_size = (bits + 7) / 8;
  return plan;
}

}  // namespace lzh
