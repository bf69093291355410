// extract_archives: LHA.EXE unpacks each restored archive into the restore
// directory, hdrcut strips the Macintosh members, and the archive goes.
#include <string>

#include "common/format_text.h"
#include "frontend/run/command_word.h"
#include "frontend/restore/in_restore_dir.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_texts.h"
#include "frontend/restore/strip_mac_headers.h"
#include "frontend/run/messages.h"
#include "frontend/run/outside_command.h"

namespace frontend {
namespace {


void extract_one(RunState& run, const std::string& name) {
  std::string command = run.settings.lha_prefix.str() + "LHA e ";
  if (run.options_ended != 0) command += "--2 ";
  command += command_word_or_stop(run, in_restore_dir(run.settings, name)) + " ";
  if (!run.settings.zuvdir.empty()) {
    command += command_word_or_stop(run, run.settings.zuvdir.str() + "\\") + " ";
  }
  std::string log_05 = common::format_text(restore_text::kLog05, {command});
  // Not a stop: the archive is still deleted and the run goes on.
  run_outside_command(run, command, kCommandCapacity, {kMsg05Kind, kMsg05, log_05},
                      CommandLog::kWithoutBlank);
}

// The main part of the restored name plus ".LZH". The main part is kept
// whole: a name longer than eight bytes exists here under its whole name,
// and a cut one could name an unrelated file of the user.
std::string archive_path(const RunState& run, const std::string& name) {
  size_t dot = name.rfind('.');
  std::string main_part = dot == std::string::npos ? name : name.substr(0, dot);
  return in_restore_dir(run.settings, main_part + ".LZH");
}

void delete_archive(RunState& run, const std::string& name) {
  std::string path = archive_path(run, name);
  if (!run.dos.remove(path)) {
    std::string message = common::format_text(kMsg06, {path});
    report(run, kMsg06Kind, message, message);
    return;
  }
  log_line(run, common::format_text(restore_text::kLogDeleted, {path}));
}

}  // namespace

void extract_archives(RunState& run) {
  for (const std::string& name : run.lists.lzh_list) {
    extract_one(run, name);
    if (!run.settings.hdrcutary.empty()) strip_mac_headers(run, name);
    delete_archive(run, name);
  }
}

}  // namespace frontend
