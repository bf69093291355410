#include "frontend/restore/strip_mac_headers.h"

#include <string>

#include "common/format_text.h"
#include "common/split_path.h"
#include "frontend/restore/restore_texts.h"
#include "frontend/run/messages.h"
#include "frontend/run/outside_command.h"

namespace frontend {
namespace {

constexpr ReportKind kMsgStripFailedKind{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};

// The command's exit status; an interpreter that could not be started ends
// the run. Form S reports: the log copy is the console text with a line end.
int run_or_stop(RunState& run, const std::string& command, const StopKind& kind, std::string_view text) {
  std::string log_text = std::string(text) + "\n";
  return run_outside_command_status_or_stop(run, command, kCommandCapacity, {kind, text, log_text});
}

}  // namespace

void strip_mac_headers(RunState& run, const std::vector<std::string>& files) {
  const Settings& settings = run.settings;
  if (!settings.zuvdir.empty()) {
    // hdrcut works on names of its current directory; run_command carries
    // these moves over to this process.
    const std::string dir = settings.zuvdir.str();
    run_or_stop(run, common::split_path(dir).drive, kMsg08aKind, kMsg08a);
    run_or_stop(run, "cd " + dir, kMsg08bKind, kMsg08b);
  }
  // One name a command: a list file would be split at blanks, and a name
  // of the list could stand for another file.
  for (const std::string& file : files) {
    std::string command = settings.hdrcut_prefix.str() + "hdrcut " + name_word_or_stop(run, file);
    const int status = run_or_stop(run, command, kMsg09Kind, kMsg09);
    if (status == 0) continue;
    std::string message = common::format_text(restore_text::kMsgStripFailed, {file, status});
    report(run, kMsgStripFailedKind, message, message);
  }
}

}  // namespace frontend
