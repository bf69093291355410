// Whole-file reads and writes through the DOS services, for the tests of
// either layer.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dos/dos_services.h"

namespace dos {

/// The file's bytes read in `chunk`-byte pieces (a small chunk shows that
/// reads join up), or "<cannot open>".
inline std::string read_all(DosServices& dos, std::string_view path, Mode mode, size_t chunk = 3) {
  std::unique_ptr<File> in = dos.open(path, mode);
  if (!in) return "<cannot open>";
  std::string bytes;
  std::string buffer(chunk, '\0');
  size_t count = 0;
  while ((count = in->read(buffer.data(), buffer.size())) > 0) bytes.append(buffer, 0, count);
  in->close();
  return bytes;
}

/// Writes `bytes` as the whole file; false when opening, writing or closing
/// fails.
inline bool write_file(DosServices& dos, std::string_view path, Mode mode, std::string_view bytes) {
  std::unique_ptr<File> out = dos.open(path, mode);
  if (!out) return false;
  bool written = out->write(bytes);
  return out->close() && written;
}

}  // namespace dos
