// Helpers for the tests of the front end: a RunState over MemoryDos and the
// conversions that turn readable UTF-8 expectations into console bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/code_page.h"
#include "dos/memory/memory_dos.h"
#include "frontend/run/run_state.h"
#include "testing/test_data.h"

namespace frontend::testing {

/// The program path main gets as argument 0.
constexpr char kProgram[] = "C:\\TOOLS\\ZUV-ISH.EXE";

/// A command line: the program path, then `words`.
inline std::vector<std::string> with_program(std::vector<std::string> words) {
  words.insert(words.begin(), kProgram);
  return words;
}

/// Where a run started in C:\WORK keeps its work log.
constexpr char kWorkLog[] = "C:\\WORK\\ZUV-ISH.LOG";

/// What set_defaults writes into the path and switch fields, with C:\WORK
/// as start directory; the tags other than endtag and maxlines are left to
/// the caller.
inline void set_default_switches(Settings& s) {
  s.current_dir = "C:\\WORK\\";
  s.log_path = "ZUV-ISH.LOG";
  s.commandlines = "OFF";
  s.ext = "ON";
  s.decode = "/r";
  s.encode = "/s7";
  s.osname = "/m";
  s.escseq = "/n";
  s.ishmarklines = "/t50";
  s.multivolium = "OFF";
  s.endtag = "/POST";
}

/// A run over an in-memory DOS, started in C:\WORK.
struct TestRun {
  explicit TestRun(std::vector<std::string> arguments = {kProgram}) {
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

/// Bytes of a text file as the DOS layer writes it: "\n" as CR LF.
using test_support::crlf;

/// Code page 932 with every "\n" as CR LF, as a text file holds it.
inline std::string sjis_crlf(std::string_view utf8) { return crlf(sjis(utf8)); }

/// A file beside the tests, as written (UTF-8); empty when it is missing.
inline std::string read_source_file(const std::string& relative) {
  return test_support::read_host_file(std::string(ZUV_SOURCE_DIR) + "/" + relative).value_or("");
}

/// The word after "> " of a command: the redirection target.
inline std::string redirect_target(std::string_view text) {
  size_t at = text.rfind("> ");
  return at == std::string_view::npos ? std::string() : std::string(text.substr(at + 2));
}

inline size_t count_bels(std::string_view text) {
  size_t n = 0;
  for (char c : text) n += (c == '\a');
  return n;
}

}  // namespace frontend::testing
