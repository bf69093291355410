// -lh5- compression: the LZSS codes in blocks of static Huffman codes.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lha/bit_writer.h"
#include "tools/lha/lh5_code.h"

namespace lzh {

/// The equal block lengths (in codes; the count field holds up to 65,535)
/// on offer; the written stream cuts its blocks by cost and falls back on
/// the best of these where that does no better.
inline constexpr size_t kBlockCodeChoices[] = {4096, 8192, 16384, 32768};

/// How much input the streaming encoder parses at a time.
inline constexpr size_t kLh5Chunk = 256 * 1024;

/// Compresses everything `read` gives (it fills up to the size asked and
/// returns how many bytes it gave, 0 at the end) and hands the packed
/// bytes to `write` as they are made. The input is parsed chunk_size bytes
/// at a time, with the window before each chunk as its history, so memory
/// stays bounded whatever the length. False as soon as `write` returns
/// false (nothing more is read then).
bool compress_lh5_stream(const std::function<size_t(char*, size_t)>& read,
                         const std::function<bool(std::string_view)>& write, size_t chunk_size = kLh5Chunk);

/// The -lh5- data of `data` as the streaming encoder writes it, ending with the last block's final byte (zero
/// bits pad it). Empty data gives no bytes.
std::string compress_lh5(std::string_view data);

// The writer's own pieces, which the tests weigh one by one.

/// One block of `count` codes (1 .. 65,535) with its tables.
void put_lh5_block(BitWriter& out, const Lh5Code* codes, size_t count);

/// The bits put_lh5_block writes for these codes, worked out from their
/// symbol counts without writing anything.
size_t lh5_block_bits(const Lh5Code* codes, size_t count);

/// Of kBlockCodeChoices, the block length that packs the codes smallest in
/// equal blocks, and the bits of all those blocks.
std::pair<size_t, size_t> best_lh5_block_codes(const std::vector<Lh5Code>& codes);

}  // namespace lzh
