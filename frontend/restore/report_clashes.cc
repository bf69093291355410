/*
 * Reports each restored name that clashed with an existing file, on the console and in the log,
 * together with the directory concerned.
 */
#include "frontend/restore/report_clashes.h"

#include <string>

#include "common/format_text.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/run/messages.h"

namespace frontend {

void report_clash(RunState& run, std::string_view name, std::string_view dir) {
  std::string message = common::format_text(kMsg23, {dir, name});
  report(run, kMsg23Kind, message, message);
}

void report_clashes(RunState& run) {
  const std::vector<std::string>& names = run.lists.clash_restored_names;
  // Leaves before the BELs, so a run without clashes stays silent.
  if (names.empty()) return;
  // Two BELs ahead of the whole series, and report_clash adds two per name.
  run.dos.console_error("\a\a");
  // An empty zuvdir means the files would go to the current directory.
  const std::string dir = run.settings.zuvdir.empty() ? run.settings.current_dir.str()
                                                      : run.settings.zuvdir.str();
  for (const std::string& name : names) report_clash(run, name, dir);
}

}  // namespace frontend
