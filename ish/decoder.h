// Restoring every ISH text of an input held in memory: a convenience over
// TextFinder for tests, fuzzing and benchmarks. ISH.COM itself streams.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "ish/restored_text.h"
#include "ish/text_finder.h"

namespace ish {

/// Progress callback: bytes of input read so far.
using DecodeProgress = std::function<void(size_t done, size_t total)>;

/// Every text of the input, in the order their (first) headers appear; a
/// restored file is in `data`. The input is read `piece_size` bytes at a
/// time, as a stream would give it.
std::vector<RestoredText> decode_texts(std::string_view input,
                                       const DecodeProgress& progress = nullptr,
                                       size_t piece_size = size_t{1} << 20);

}  // namespace ish
