// restore_ish_texts: ISH.COM once for each input file that holds accepted
// texts, and the second, Macintosh command where the text is for that system.
#include <algorithm>
#include <string>

#include "common/format_text.h"
#include "frontend/run/command_word.h"
#include "frontend/restore/ish_header.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_texts.h"
#include "frontend/run/messages.h"
#include "frontend/run/outside_command.h"

namespace frontend {
namespace {

std::string directory_argument(RunState& run) {
  if (run.settings.zuvdir.empty()) return {};
  return " " + command_word_or_stop(run, run.settings.zuvdir.str());
}

void restore_one(RunState& run, const RestoreEntry& entry) {
  const Settings& settings = run.settings;
  const std::string name = command_word_or_stop(run, entry.input_name);
  std::string command = settings.ish_prefix.str() + "ISH " + name + " " + settings.decode.str() +
                        settings.osname.str() + directory_argument(run) + " /@ ";
  std::string log_02 = std::string(kMsg02) + "\n";
  run_outside_command(run, command, kCommandCapacity, {kMsg02Kind, kMsg02, log_02});
  if (entry.os_kind != kOsMacintosh) return;

  std::string mac_command = settings.ish_prefix.str() + "ISH " + settings.decode.str() +
                            settings.osname.str() + " " + name + "/r/ma" +
                            directory_argument(run) + " /@ ";
  std::string log_03 = std::string(kMsg03) + "\n";
  // The notice replaces the usual log line of an issued command.
  if (!run_outside_command(run, mac_command, kCommandCapacity, {kMsg03Kind, kMsg03, log_03},
                           CommandLog::kNone)) {
    return;
  }
  report(run, kMsg04Kind, common::format_text(kMsg04, {mac_command}),
         common::format_text(restore_text::kLog04, {mac_command}));
}

bool holds_clash(const RunState& run, const std::string& input_name) {
  const std::vector<std::string>& names = run.lists.clash_input_names;
  return std::binary_search(names.begin(), names.end(), input_name);
}

}  // namespace

void restore_ish_texts(RunState& run) {
  const std::vector<RestoreEntry>& entries = run.lists.restore_list;
  for (const RestoreEntry& entry : entries) {
    // ISH.COM would restore every text of the file, the clashing one over
    // the existing file too. A single input file is restored all the same.
    if (entries.size() != 1 && holds_clash(run, entry.input_name)) continue;
    restore_one(run, entry);
  }
}

}  // namespace frontend
