// The header stripper over MemoryDos for the tests of this folder.
#pragma once

#include <string>
#include <vector>

#include "dos/memory/memory_dos.h"
#include "hdrcut/hdrcut_steps.h"

namespace hdrcut::testing {

/// Bytes 0, 1, 2, ... 255, 0, ... so that every cut shows.
inline std::string counting_bytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i & 0xFF);
  return bytes;
}

struct HdrcutHarness {
  dos::MemoryDos dos;

  HdrcutHarness() {
    dos.add_directory("C:\\MAC");
    dos.set_current("C:\\MAC");
  }

  /// Runs the program as "HDRCUT.EXE words...".
  int run(const std::vector<std::string>& words) {
    std::vector<std::string> arguments = {"C:\\BIN\\HDRCUT.EXE"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    HdrcutRun state(dos);
    return run_hdrcut(state, arguments);
  }

  std::string contents(const std::string& name) const {
    return dos.file("C:\\MAC\\" + name).value_or("<missing>");
  }
};

}  // namespace hdrcut::testing
