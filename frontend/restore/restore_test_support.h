// A restoring run over MemoryDos for the tests of this folder: default
// restore options, a work log in memory, and readers for what the run left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/memory/memory_dos.h"
#include "frontend/run/run_state.h"
#include "frontend/run/test_support.h"
#include "ish/encoder.h"
#include "ish/header_record.h"

namespace frontend::testing {

inline constexpr char kLogPath[] = "C:\\ZUV-ISH.LOG";

struct RestoreHarness {
  dos::MemoryDos dos;
  RunState run{dos};

  RestoreHarness() {
    dos.add_directory("C:\\WORK");
    dos.set_current("C:\\WORK");
    run.settings.current_dir = "C:\\WORK\\";
    run.settings.decode = "/r";
    run.settings.osname = "/m";
    run.work_log = dos.open(kLogPath, dos::Mode::kWriteText);
  }

  /// The lines the run wrote into the work log, CR LF turned into "\n";
  /// closes the log first when it is still open.
  std::string log() {
    if (run.work_log) {
      run.work_log->close();
      run.work_log.reset();
    }
    std::string text = dos.file(kLogPath).value_or("<no log>");
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      lines += text[i];
    }
    return lines;
  }

  /// Records every command of a program word and answers with status.
  void record(std::string_view word, int status = 0) {
    dos.on_program(word, [status](dos::MemoryDos&, std::string_view) { return status; });
  }
};

/// The ISH text of a short file, as ISH.COM writes it, for the file that the
/// header text line `header` names (the word after "<<< ") and the system
/// it names ("Mac": a Macintosh file). The scan files it by its header
/// record, whose 8.3 name is what ISH.COM writes.
inline std::string ish_text(std::string_view header, const ish::Packing& packing = ish::jis7_packing()) {
  const size_t at = header.find("<<< ");
  std::string_view rest = at == std::string_view::npos ? std::string_view() : header.substr(at + 4);
  ish::EncodeOptions options;
  options.packing = &packing;
  options.name = std::string(rest.substr(0, rest.find(' ')));
  const bool mac = header.find("for MS-DOS") == std::string_view::npos && header.find("Mac") != std::string_view::npos;
  options.os = mac ? ish::kOsMac : ish::kOsMsDos;
  options.line_end = "\r\n";
  return ish::encode("the file " + options.name + "\r\n", options).text;
}

inline std::string dos_header(std::string_view name) {
  return "<<< " + std::string(name) + " for MS-DOS ( use shift_jis ish ) [ 308 lines ] >>>";
}

inline std::string mac_header(std::string_view name) {
  return "<<< " + std::string(name) + " for Macintosh ( use jis7 ish ) [ 12 lines ] >>>";
}

/// The restore list as "INPUT:OS" rows, for comparisons in one line.
inline std::vector<std::string> restore_rows(const RunState& run) {
  std::vector<std::string> rows;
  for (const RestoreEntry& e : run.lists.restore_list) {
    rows.push_back(e.input_name + ":" + std::to_string(e.os_kind));
  }
  return rows;
}

}  // namespace frontend::testing
