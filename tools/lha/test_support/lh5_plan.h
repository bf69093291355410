// The -lh5- writer's choices laid open for the tests, the fuzz target and
// the benchmarks: the codes cut into equal blocks, their size counted
// without writing, and the block length that packs them smallest.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lha/lh5_code.h"

namespace lzh {

/// The parsed codes of some data, the block length that packs them smallest,
/// and the exact number of bytes encode_lh5_blocks will write for them.
struct Lh5Plan {
  std::vector<Lh5Code> codes;
  size_t block_codes = 0;
  size_t packed_size = 0;
};
Lh5Plan plan_lh5(std::string_view data);

/// The -lh5- data of codes already parsed, cut into blocks of at most
/// block_codes codes (1 .. 65,535).
std::string encode_lh5_blocks(const std::vector<Lh5Code>& codes, size_t block_codes);

/// The number of bytes encode_lh5_blocks(codes, block_codes) gives, worked
/// out from symbol counts without writing anything.
size_t lh5_packed_size(const std::vector<Lh5Code>& codes, size_t block_codes);

}  // namespace lzh
