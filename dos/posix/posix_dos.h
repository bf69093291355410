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
/// can build one on temporary folders.
struct PosixDosOptions {
  std::vector<DriveMapping> drives;
  /// The environment variables; nullopt: the process's own. Children get
  /// exactly these when set.
  std::optional<std::map<std::string, std::string>> environment;
  bool console_utf8 = false;  // convert code page 932 console texts to UTF-8
  /// Host names in UTF-8 are presented in code page 932 and new names are
  /// stored in UTF-8 (name_forms.h); false: every name byte for byte.
  bool convert_names = false;
  /// The host folder of the running program: an interpreter installed beside
  /// it is found without COMSPEC. Empty: not searched.
  std::string program_dir;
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
