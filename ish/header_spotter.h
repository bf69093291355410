// Recognises the start of an ISH text in a stream of lines: a line that is
// a copy of a header record (decoded, CRC good, sizes known). ISH.COM's
// finder and the front end's scan both ask it, so that the scan files
// exactly the texts that ISH.COM begins to read. Each copy of a record is a
// line of its own: a damaged first copy is passed over and the next one is
// found.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ish/header_record.h"

namespace ish {

/// A header record line: its record bytes (with the line CRC) and what
/// they say.
struct SpottedHeader {
  std::string record;
  HeaderRecord header;
};

class HeaderSpotter {
 public:
  /// One line with its control bytes dropped (as LineReader gives them);
  /// the header when the line is a copy of a header record.
  std::optional<SpottedHeader> line(std::string_view text) const;
};

}  // namespace ish
