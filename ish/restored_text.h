// What the decoder found of one ISH text: its header, how it ended, and
// where the restored file lies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ish/header_record.h"
#include "ish/packing.h"

namespace ish {

enum class TextStatus {
  kRestored,        // the file is whole, its CRCs checked out
  kBlockFailed,     // a block lost more lines than its check lines rebuild
  kTruncated,       // the text ended (input end or another text) too early
  kCrcMismatch,     // all lines read, but the file CRC is wrong
  kVolumesMissing,  // a multi-volume text without all its volumes
  kBadHeader,       // a header whose sizes cannot describe a text
  kNotStored,       // the text was sound, but its bytes could not be kept
};

struct RestoredText {
  HeaderRecord header;
  const Packing* packing = nullptr;
  TextStatus status = TextStatus::kTruncated;
  int piece = -1;                // kRestored and kept: the piece holding the file
  // Read while a file of its name was held already, and so not kept:
  // copy_of is that file's piece when the bytes are the same (size and
  // CRC-32), -1 when they differ.
  bool name_held = false;
  int copy_of = -1;
  int copies = 0;                // ISH.COM: later copies folded into this text
  uint64_t size = 0;             // kRestored: bytes of the file
  uint32_t crc32 = 0;            // kRestored: its ZIP CRC-32
  std::string data;              // decode_texts only: the file, when kRestored
  std::string store_error;       // kNotStored: why
  std::string marks;             // one a block: 'o' clean, '1'/'2' lines rebuilt
  int failed_block = 0;          // kBlockFailed: block number from 1
  std::vector<int> lost_lines;   // kBlockFailed: the lines missing in it
  int volumes_expected = 0;      // multi-volume only
  int volumes_found = 0;
  std::vector<int> volumes_missing;  // kVolumesMissing: their numbers, from 1
  int blocks_read = 0;           // kTruncated: the blocks that came whole
  int blocks_expected = 0;       // kTruncated: the blocks of the text
  std::string readings;          // how its lines were read, when not as they stood
};

}  // namespace ish
