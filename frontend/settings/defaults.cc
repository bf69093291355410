#include "frontend/settings/defaults.h"

#include <optional>
#include <string>

#include "dos/dos_rules.h"
#include "common/file_tests.h"
#include "common/sjis.h"
#include "common/split_path.h"
#include "frontend/run/command_line.h"
#include "frontend/run/messages.h"
#include "frontend/run/report.h"
#include "frontend/run/usage.h"
#include "frontend/settings/defaults_texts.h"
#include "frontend/settings/settings_file.h"

namespace frontend {

namespace {

// The BELs and the console copy of the report, but not its stop: the two
// echo commands come first.
constexpr ReportKind kNoCurrentDirConsole{.bels = 2, .form = ConsoleForm::kSystemError, .outcome = Outcome::kNone};

std::string tool_prefix(RunState& run, const std::string& program_dir, std::string_view tool) {
  return common::file_exists(run.dos, program_dir + std::string(tool)) ? program_dir : std::string();
}

// The log cannot be opened without a current directory, so a two-line
// ZUV-ISH.LOG is left through the interpreter; its outcome is not read.
[[noreturn]] void no_current_directory(RunState& run) {
  report(run, kNoCurrentDirConsole, kMsgNoCurrentDir, "");
  run.dos.run_command(kNoCurrentDirEcho1);
  run.dos.run_command(kNoCurrentDirEcho2);
  stop_run(run);
}

void read_current_dir(RunState& run) {
  std::optional<std::string> current = run.dos.current_directory();
  if (!current) no_current_directory(run);
  std::string dir = *current;
  if (!dos::ends_in_backslash(dir)) dir += '\\';
  // Without room for its backslash the field would hold a directory that
  // does not end in one, and every name built on it would run together.
  if (dir.size() >= PathText::kCapacity) no_current_directory(run);
  run.settings.current_dir = dir;
}

void write_defaults(Settings& s) {
  s.log_path = "ZUV-ISH.LOG";
  s.myeditor = "";
  s.settings_source = "";
  s.commandlines = "OFF";
  s.ext = "ON";
  s.ishdir = "";
  s.zuvdir = "";
  s.prefix = "";
  s.postfix = "";
  s.endtag = "/POST";
  s.starttag = "SUB:";
  s.mailtotag = "TO:";
  s.mailfromtag = "FROM:";
  s.inettag = "INET:";
  s.decode = "/r";
  s.encode = "/s7";
  s.osname = "/m";
  s.escseq = "/n";
  s.multivolium = "OFF";
  s.multivolume_option = "";
  s.hdrcutary = "";
  s.ishmarklines = "/t50";
}

void pick_default_editor(RunState& run) {
  std::string winbootdir = run.dos.environment("winbootdir").value_or("");
  run.settings.myeditor = "";
  if (winbootdir.empty()) return;
  std::string editor = winbootdir + "\\notepad.exe";
  // A path cut to the field would name another file than the one tested.
  if (editor.size() >= PathText::kCapacity) return;
  run.settings.myeditor = editor;
  run.settings.openfiles = 1;
  if (!common::file_exists(run.dos, editor)) {
    run.settings.myeditor = "";
    run.settings.openfiles = 0;
  }
}

}  // namespace

void find_tools(RunState& run) {
  // The program's folder is a host folder: no DOS length limit cuts it.
  common::PathParts parts = common::split_file_path(run.program_path);
  std::string program_dir = parts.drive + parts.directory;
  run.settings.lha_prefix = tool_prefix(run, program_dir, "lha.exe");
  run.settings.ish_prefix = tool_prefix(run, program_dir, "ish.com");
  run.settings.hdrcut_prefix = tool_prefix(run, program_dir, "hdrcut.exe");
}

void set_defaults(RunState& run) {
  if (run.arguments.size() <= 1 || run.arguments[1] == "-?") print_usage_and_end(run);
  read_current_dir(run);
  write_defaults(run.settings);
  pick_default_editor(run);
  bool settings_name_given = parse_command_line(run);
  make_settings_path(run, settings_name_given);
}

}  // namespace frontend
