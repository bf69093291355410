// Helpers for the tests of the front end: a RunState over MemoryDos and the
// conversions that turn readable UTF-8 expectations into console bytes.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/code_page.h"
#include "dos/memory/memory_dos.h"
#include "frontend/run/run_state.h"

namespace frontend::testing {

/// A run over an in-memory DOS, started in C:\WORK.
struct TestRun {
  explicit TestRun(std::vector<std::string> arguments = {"C:\\TOOLS\\ZUV-ISH.EXE"}) {
    memory.add_directory("C:\\WORK");
    memory.add_directory("C:\\TOOLS");
    memory.add_file("C:\\TOOLS\\ZUV-ISH.EXE", "");
    memory.set_current("C:\\WORK");
    run.arguments = std::move(arguments);
    if (!run.arguments.empty()) run.program_path = run.arguments[0];
    run.response_list.assign(1, std::string());
  }
  dos::MemoryDos memory;
  RunState run{memory};
};

inline std::string sjis(std::string_view utf8) { return dos::utf8_to_cp932(utf8); }

/// Code page 932 with every "\n" as CR LF, as a text file holds it.
inline std::string sjis_crlf(std::string_view utf8) {
  std::string out;
  for (char c : sjis(utf8)) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

/// A file beside the tests, as written (UTF-8).
inline std::string read_source_file(const std::string& relative) {
  std::ifstream in(std::string(ZUV_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline size_t count_bels(std::string_view text) {
  size_t n = 0;
  for (char c : text) n += (c == '\a');
  return n;
}

}  // namespace frontend::testing
