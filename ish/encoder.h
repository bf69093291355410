// Turns a file into ISH text: header lines, header record copies, blocks of
// data lines with their check lines, title lines, and volumes when a line
// limit asks for them. The file is read and the text written in pieces, so
// that neither needs to be held whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ish/packing.h"

namespace ish {

struct EncodeOptions {
  const Packing* packing = nullptr;  // required
  std::string name;                  // NAME of the header line, no directory
  uint8_t os = 0x00;                 // header OS code: 00 MS-DOS, 41 Mac
  bool colour = false;               // escape colouring of header and titles
  int title_every = 50;              // 0: no titles; 1 is refused
  int line_limit = 0;                // volumes of at most about this many lines; 0: one text
  uint32_t dos_time = 0;             // MS-DOS date/time of the file
  int32_t zone_west = 0;             // seconds west of UTC
  std::string_view line_end = "\n";
};

/// How a file of a given size is laid out.
struct EncodePlan {
  bool ok = false;
  std::string reason;        // why not, when !ok
  uint64_t size = 0;         // of the file
  uint32_t volume_size = 0;  // 0: one text
  uint64_t volumes = 1;
};

/// The layout for `size` bytes. Fails for a title interval of 1, a file
/// over 4 GiB, or more than 99 volumes.
EncodePlan plan_encoding(uint64_t size, const EncodeOptions& options);

/// What the headers of a multi-volume text tell of the whole file and of
/// each volume: known only once the file was read through.
struct FileSums {
  uint16_t crc16 = 0;
  uint32_t crc32 = 0;
  std::vector<uint16_t> volume_crc16;  // one a volume
};

/// Reads the next bytes of the file into `buffer`: the count, 0 at its end.
using DataSource = std::function<size_t(char* buffer, size_t size)>;
/// Takes the next piece of text; false stops the encoding.
using TextSink = std::function<bool(std::string_view text)>;

/// The sums of a file read through `source` (a volume's CRC at each volume
/// boundary of `plan`); false when the file is not `plan.size` bytes long.
bool sum_file(const EncodePlan& plan, const DataSource& source, FileSums& sums, size_t buffer_size);

struct EncodeResult {
  bool ok = false;
  std::string reason;  // why not, when !ok
  std::string text;    // encode() only: every volume, one after the other
  int volumes = 1;
};

/// Streams the ISH text of the file that `source` gives (read a second
/// time after sum_file, for a multi-volume plan) into `sink`, in pieces of
/// about `buffer_size` bytes. Fails when the file is not as planned or the
/// sink refuses a piece (text may then have been written).
EncodeResult encode_stream(const EncodePlan& plan, const FileSums& sums, const DataSource& source,
                           const TextSink& sink, const EncodeOptions& options, size_t buffer_size);

/// The ISH text of `data`, held in memory.
EncodeResult encode(std::string_view data, const EncodeOptions& options);

/// The display name of the OS code in header text lines.
const char* os_text(uint8_t os);

}  // namespace ish
