// The layer the browser's programs run over: the memory layer, with the
// console on the module's own streams (in UTF-8) and the reading of big
// files reported as progress. Every rule stays the memory layer's.
#pragma once

#include <cstdint>
#include <functional>

#include "dos/memory/forwarding_dos.h"

namespace web {

/// Bytes read so far of the file being read, and its size.
using Progress = std::function<void(uint64_t done, uint64_t total)>;

class WebDos : public dos::ForwardingDos {
 public:
  WebDos(dos::MemoryDos& memory, Progress progress);

  /// A file opened for reading of 64 KiB or more reports its reading
  /// position, about a hundred times at most and at its end.
  std::unique_ptr<dos::File> open(std::string_view path, dos::Mode mode) override;
  void console_error(std::string_view bytes) override;
  void console_output(std::string_view bytes) override;

 private:
  Progress progress_;
};

}  // namespace web
