// ISH.COM's restore: the ISH texts of one or more input files, read as one
// stream of lines, into a directory, read and written in bounded buffers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace ish {

enum class OsFilter { kAll, kNotMac, kMacOnly };

/// One line a text for a calling program: "RESTORED", "SAME" (written
/// already, or there byte for byte), "EXISTS" (another file has the name),
/// "FAILED" or "REFUSED" (the name), a tab, the name as shown, and for the
/// last two a tab and the reason; each line ends in CR LF.
using OutcomeSink = std::function<void(std::string_view line)>;

struct RestoreRequest {
  std::string input;            // the file holding the texts
  std::string dir;              // where files go; "" the current directory
  OsFilter filter = OsFilter::kAll;
  size_t buffer_size = 1 << 18;  // each read and write buffer
  // Further files read after `input` as if they followed it: the pieces of
  // a posting captured in several logs.
  std::vector<std::string> more_inputs;
  OutcomeSink outcome;  // null: no outcome lines
  // The number of the first temporary name tried: 0, but for a test that
  // wants the names to come round soon.
  int first_temporary_number = 0;
};

/// Restores every wanted text. Returns 0 when all went well, 1 when a text
/// was refused or could not be restored or written, 2 when the input is
/// unusable (an input not an ordinary file or unreadable, no text in any).
int restore_texts(dos::DosServices& dos, const RestoreRequest& request);

}  // namespace ish
