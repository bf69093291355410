// PosixDos: the DOS services on a Linux host, the DOS rules (DosLayer) over
// the primitives of posix_host.h. Drives are host directories.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dos/layer/dos_layer.h"
#include "dos/posix/drive_table.h"

namespace dos::posix {

/// Everything PosixDos would otherwise take from the process, so that a test
/// can build one on temporary folders: the drives, the environment and the
/// program's folder (DosLayerSettings), and what the Linux host adds.
struct PosixDosOptions : DosLayerSettings {
  bool console_utf8 = false;  // convert code page 932 console texts to UTF-8
  /// Host names in UTF-8 are presented in code page 932 and new names are
  /// stored in UTF-8 (name_forms.h); false: every name byte for byte.
  bool convert_names = false;
  std::FILE* error_stream = stderr;
  std::FILE* output_stream = stdout;
};

class PosixDos : public DosLayer {
 public:
  /// The current drive and directories come from the host's current
  /// directory; when it lies on no drive, the first drive's root is current
  /// but current_directory() gives nullopt.
  explicit PosixDos(PosixDosOptions options);
};

}  // namespace dos::posix
