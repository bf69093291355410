// -lh5- compression: the LZSS codes in blocks of static Huffman codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/lha/lh5_parse.h"

namespace lzh {

/// Codes in one block at most (the count field holds up to 65,535); blocks
/// this small follow the changing statistics of long texts at little cost.
inline constexpr size_t kBlockCodes = 4096;

/// The -lh5- data of `data`, ending with the last block's final byte (zero
/// bits pad it). Empty data gives no bytes.
std::string compress_lh5(std::string_view data);

/// The same for codes already parsed, cut into blocks of at most
/// block_codes codes (1 .. 65,535).
std::string encode_lh5_blocks(const std::vector<Lh5Code>& codes, size_t block_codes);

}  // namespace lzh
