#include "frontend/restore/strip_mac_headers.h"

#include <string>

#include "common/split_path.h"
#include "frontend/run/command_word.h"
#include "frontend/restore/in_restore_dir.h"
#include "frontend/restore/restore_texts.h"
#include "frontend/run/messages.h"
#include "frontend/run/outside_command.h"

namespace frontend {
namespace {

// Form S reports: the log copy is the console text with a line end.
void run_or_stop(RunState& run, const std::string& command, const ReportKind& kind,
                 std::string_view text) {
  std::string log_text = std::string(text) + "\n";
  run_outside_command(run, command, kCommandCapacity, {kind, text, log_text});
}

}  // namespace

void strip_mac_headers(RunState& run, std::string_view name) {
  const Settings& settings = run.settings;
  const bool has_dir = !settings.zuvdir.empty();
  const std::string dir = settings.zuvdir.str();
  std::string archive = in_restore_dir(settings, name);
  std::string list_path = in_restore_dir(settings, restore_text::kListFile);

  run_or_stop(run,
              settings.lha_prefix.str() + "LHA l -n1 " + command_word_or_stop(run, archive) + " *." +
                  settings.hdrcutary.str() + " > " + command_word_or_stop(run, list_path),
              kMsg07Kind, kMsg07);
  if (has_dir) {
    // hdrcut reads the list and the members from its current directory;
    // run_command carries these moves over to this process.
    run_or_stop(run, common::split_path(dir).drive, kMsg08aKind, kMsg08a);
    run_or_stop(run, "cd " + dir, kMsg08bKind, kMsg08b);
  }
  run_or_stop(run, settings.hdrcut_prefix.str() + "hdrcut @" + restore_text::kListFile,
              kMsg09Kind, kMsg09);
}

}  // namespace frontend
