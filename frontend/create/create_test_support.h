// Test set-up for the creating steps: a run over MemoryDos in C:\WORK with
// the default settings, and scripted stand-ins for LHA.EXE and ISH.COM.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_rules.h"
#include "dos/memory/memory_dos.h"
#include "frontend/run/test_support.h"

namespace frontend::testing {

/// The defaults that set_defaults writes, with C:\WORK as start directory.
inline void set_create_defaults(Settings& s) {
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
  s.starttag = "SUB:";
  s.endtag = "/POST";
  s.mailtotag = "TO:";
  s.mailfromtag = "FROM:";
  s.inettag = "INET:";
  s.maxlines = 300;
}

/// A creating run with an open work log at C:\WORK\ZUV-ISH.LOG.
struct CreateRun : TestRun {
  CreateRun() {
    set_create_defaults(run.settings);
    run.work_log = memory.open("C:\\WORK\\ZUV-ISH.LOG", dos::Mode::kWriteText);
  }
  /// The work log as written so far (CR LF line ends).
  std::string log() const { return memory.file("C:\\WORK\\ZUV-ISH.LOG").value_or(""); }
};

/// The word after "> " of a command: the redirection target.
inline std::string redirect_target(std::string_view text) {
  size_t at = text.rfind("> ");
  return at == std::string_view::npos ? std::string() : std::string(text.substr(at + 2));
}

/// ISH.COM's stand-in: writes `text` (with "\n" line ends) to the work file.
inline void script_ish_output(dos::MemoryDos& memory, std::string text) {
  memory.on_program("ISH", [text](dos::MemoryDos& dos, std::string_view command) {
    std::unique_ptr<dos::File> out = dos.open(redirect_target(command), dos::Mode::kWriteText);
    if (out) {
      out->write(text);
      out->close();
    }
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
    std::unique_ptr<dos::File> out = dos.open(words[archive].text + ".LZH", dos::Mode::kAppendBinary);
    if (out) {
      out->write(words[archive + 1].text + "\n");
      out->close();
    }
    return 0;
  });
}

/// Bytes of a text file as the DOS layer writes it: "\n" as CR LF.
inline std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace frontend::testing
