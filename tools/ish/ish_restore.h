// ISH.COM's restore: the ISH texts of one input file into a directory,
// read and written in bounded buffers.
#pragma once

#include <cstddef>
#include <string>

#include "dos/dos_services.h"

namespace ish {

enum class OsFilter { kAll, kNotMac, kMacOnly };

struct RestoreRequest {
  std::string input;            // the file holding the texts
  std::string dir;              // where files go; "" the current directory
  OsFilter filter = OsFilter::kAll;
  size_t buffer_size = 1 << 18;  // each read and write buffer
};

/// Restores every wanted text. Returns 0 when all went well, 1 when a text
/// was refused or could not be restored or written, 2 when the input is
/// unusable (not an ordinary file, unreadable, no text in it).
int restore_texts(dos::DosServices& dos, const RestoreRequest& request);

}  // namespace ish
