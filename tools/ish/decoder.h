// Finds every ISH text in a stream of other lines and restores the files
// they carry: lines are placed by their own numbers, up to two lost lines a
// block are rebuilt, and the volumes of a multi-volume text are joined in
// whatever order they came.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ish/header_record.h"
#include "tools/ish/packing.h"

namespace ish {

enum class TextStatus {
  kRestored,        // data holds the file, its CRCs checked out
  kBlockFailed,     // a block lost more lines than its check lines rebuild
  kTruncated,       // the text ended (input end or another text) too early
  kCrcMismatch,     // all lines read, but the file CRC is wrong
  kVolumesMissing,  // a multi-volume text without all its volumes
  kBadHeader,       // a header whose sizes cannot describe a text
};

struct RestoredText {
  HeaderRecord header;
  const Packing* packing = nullptr;
  TextStatus status = TextStatus::kTruncated;
  std::string data;              // the file, only when kRestored
  std::string marks;             // one a block: 'o' clean, '1'/'2' lines rebuilt
  int failed_block = 0;          // kBlockFailed: block number from 1
  std::vector<int> lost_lines;   // kBlockFailed: the lines missing in it
  int volumes_expected = 0;      // multi-volume only
  int volumes_found = 0;
};

/// Progress callback: bytes of input read so far.
using DecodeProgress = std::function<void(size_t done, size_t total)>;

/// Every text of the input, in the order their (first) headers appear.
std::vector<RestoredText> decode_texts(std::string_view input,
                                       const DecodeProgress& progress = nullptr);

}  // namespace ish
