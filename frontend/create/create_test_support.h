// Test set-up for the creating steps: a run over MemoryDos in C:\WORK with
// the default settings, and scripted stand-ins for LHA.EXE and ISH.COM.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_rules.h"
#include "dos/memory/memory_dos.h"
#include "dos/testing/file_bytes.h"
#include "frontend/run/test_support.h"

namespace frontend::testing {

/// The defaults that set_defaults writes, with C:\WORK as start directory.
inline void set_create_defaults(Settings& s) {
  set_default_switches(s);
  s.starttag = "SUB:";
  s.mailtotag = "TO:";
  s.mailfromtag = "FROM:";
  s.inettag = "INET:";
  s.maxlines = 300;
}

/// A creating run with an open work log at C:\WORK\ZUV-ISH.LOG.
struct CreateRun : TestRun {
  CreateRun() {
    set_create_defaults(run.settings);
    run.work_log = memory.open(kWorkLog, dos::Mode::kWriteText);
  }
  /// The work log as written so far (CR LF line ends).
  std::string log() const { return memory.file(kWorkLog).value_or(""); }
};

/// ISH.COM's stand-in: writes `text` (with "\n" line ends) to the work file.
inline void script_ish_output(dos::MemoryDos& memory, std::string text) {
  memory.on_program("ISH", [text](dos::MemoryDos& dos, std::string_view command) {
    dos::write_file(dos, redirect_target(command), dos::Mode::kWriteText, text);
    return 0;
  });
}

/// An ISH text of `lines` lines whose first line gives `count` after "[ ".
inline std::string ish_text(int lines, int count) {
  std::string text = "<<< FOO.LZH for MS-DOS [ " + std::to_string(count) + " lines ] >>>\n";
  for (int i = 2; i <= lines; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

/// LHA.EXE's stand-in for "LHA a ARCHIVE FILE": adds the file name to
/// ARCHIVE.LZH.
inline void script_lha_add(dos::MemoryDos& memory) {
  memory.on_program("LHA", [](dos::MemoryDos& dos, std::string_view command) {
    std::vector<dos::TailWord> words = dos::split_command_tail(command);
    size_t archive = (words.size() > 3 && words[2].text == "--2") ? 3 : 2;
    if (words.size() <= archive + 1) return 1;
    std::string archive_path = words[archive].text + ".LZH";
    dos::write_file(dos, archive_path, dos::Mode::kAppendBinary, words[archive + 1].text + "\n");
    return 0;
  });
}

}  // namespace frontend::testing
