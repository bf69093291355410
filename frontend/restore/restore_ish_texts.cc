// restore_ish_texts: ISH.COM once for each input file that holds accepted
// texts, and the second, Macintosh command where the text is for that system.
#include <algorithm>
#include <cctype>
#include <optional>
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

// True when every command for the entry ended with status 0.
bool restore_one(RunState& run, const RestoreEntry& entry) {
  const Settings& settings = run.settings;
  const std::string name = command_word_or_stop(run, entry.input_name);
  std::string command = settings.ish_prefix.str() + "ISH " + name + " " + settings.decode.str() +
                        settings.osname.str() + directory_argument(run) + " /@ ";
  std::string log_02 = std::string(kMsg02) + "\n";
  const bool clean = run_outside_command_status(run, command, kCommandCapacity, {kMsg02Kind, kMsg02, log_02}) == 0;
  if (entry.os_kind != kOsMacintosh) return clean;

  std::string mac_command = settings.ish_prefix.str() + "ISH " + settings.decode.str() +
                            settings.osname.str() + " " + name + "/r/ma" +
                            directory_argument(run) + " /@ ";
  std::string log_03 = std::string(kMsg03) + "\n";
  // The notice replaces the usual log line of an issued command.
  std::optional<int> status = run_outside_command_status(run, mac_command, kCommandCapacity,
                                                         {kMsg03Kind, kMsg03, log_03}, CommandLog::kNone);
  if (!status) return false;
  report(run, kMsg04Kind, common::format_text(kMsg04, {mac_command}),
         common::format_text(restore_text::kLog04, {mac_command}));
  return clean && *status == 0;
}

// The system whose texts the entry's first command restores, as ISH.COM
// reads its switches: the last /m or /ma decides, neither means both.
bool first_command_reads(const Settings& settings, int16_t os_kind) {
  const std::string switches = settings.decode.str() + settings.osname.str();
  std::optional<int16_t> only;
  size_t slash = switches.find('/');
  while (slash != std::string::npos) {
    const size_t next = switches.find('/', slash + 1);
    std::string word = switches.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "m") only = kOsMsDos;
    if (word == "ma") only = kOsMacintosh;
    slash = next;
  }
  return !only || *only == os_kind;
}

// ISH.COM never replaces a file, and ends with status 0 only when it wrote
// every text it read or found the file already there with the text's bytes.
// So after clean commands the clashes of the entry that a command read are
// no clashes: they are the files of an earlier run over the same texts (the
// same log restored again, or a log that overlaps it). An archive among them
// is unpacked like one ISH.COM wrote, but it is the user's file: it stays.
void settle_clashes_of(RunState& run, const RestoreEntry& entry) {
  auto was_read = [&](const ClashEntry& clash) {
    if (clash.input_name != entry.input_name) return false;
    return first_command_reads(run.settings, clash.os_kind) ||
           (clash.os_kind == kOsMacintosh && entry.os_kind == kOsMacintosh);
  };
  for (const ClashEntry& clash : run.lists.clash_list) {
    if (was_read(clash) && clash.is_archive) take_archive_into_lzh_list(run, clash.restored_name);
  }
  std::erase_if(run.lists.clash_list, was_read);
  settle_clash_names(run.lists);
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
    const bool clashes = holds_clash(run, entry.input_name);
    if (entries.size() != 1 && clashes) continue;
    if (restore_one(run, entry) && clashes) settle_clashes_of(run, entry);
  }
}

}  // namespace frontend
