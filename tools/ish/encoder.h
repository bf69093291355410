// Turns a file into ISH text: header lines, header record copies, blocks of
// data lines with their check lines, title lines, and volumes when a line
// limit asks for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/ish/packing.h"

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

struct EncodeResult {
  bool ok = false;
  std::string reason;  // why not, when !ok
  std::string text;    // every volume, one after the other
  int volumes = 1;
};

/// The ISH text of `data`. Fails for a title interval of 1, a file over
/// 4 GiB, or more than 99 volumes.
EncodeResult encode(std::string_view data, const EncodeOptions& options);

/// The display name of the OS code in header text lines.
const char* os_text(uint8_t os);

}  // namespace ish
