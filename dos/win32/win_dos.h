// WinDos: the DOS services on Windows, the DOS rules (DosLayer) over the
// primitives of win_host.h. Drives are the real ones (or folders put behind
// letters by DOSDRIVES).
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dos/layer/dos_layer.h"
#include "dos/win32/drive_table.h"
#include "dos/win32/win_host.h"

namespace dos::win32 {

/// Everything WinDos would otherwise take from the process, so that a test
/// can build one on temporary folders: the drives, the environment and the
/// program's folder (DosLayerSettings), and the console streams.
struct WinDosOptions : DosLayerSettings {
  std::FILE* error_stream = stderr;
  std::FILE* output_stream = stdout;
};

class WinDos : public DosLayer {
 public:
  /// The current drive and directories come from the process's current
  /// directory; when it lies on no drive, C: (else the first drive) is
  /// current at its root but current_directory() gives nullopt. The two
  /// streams are put in binary mode.
  explicit WinDos(WinDosOptions options);
};

}  // namespace dos::win32
