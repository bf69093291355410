// extract_archives: LHA.EXE unpacks each archive this run restored into the
// restore directory, hdrcut strips the Macintosh files the unpacking wrote,
// and the archive goes once every member came out.
#include <algorithm>
#include <string>
#include <vector>

#include "common/format_text.h"
#include "common/upper_sjis.h"
#include "frontend/restore/in_restore_dir.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_texts.h"
#include "frontend/restore/strip_mac_headers.h"
#include "frontend/run/command_word.h"
#include "frontend/run/messages.h"
#include "frontend/run/outside_command.h"

namespace frontend {
namespace {

constexpr ReportKind kMsgExtractFailedKind{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};
constexpr ReportKind kMsgNotRestoredKind{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};

// The exit status of the extraction; -1 when the interpreter could not start.
int extract_one(RunState& run, const std::string& archive) {
  std::string command = run.settings.lha_prefix.str() + "LHA e ";
  if (run.options_ended) command += "--2 ";
  command += name_word_or_stop(run, archive) + " ";
  if (!run.settings.zuvdir.empty()) {
    command += name_word_or_stop(run, run.settings.zuvdir.str() + "\\") + " ";
  }
  std::string log_05 = common::format_text(restore_text::kLog05, {command});
  // Not started is a failed extraction: the run is marked, and the archive,
  // the only copy of its members, stays.
  ReportKind kind = kMsg05Kind;
  kind.outcome = Outcome::kMark;
  std::optional<int> status = run_outside_command_status(run, command, kCommandCapacity,
                                                         {kind, kMsg05, log_05}, CommandLog::kWithoutBlank);
  return status.value_or(-1);
}

// The ordinary files of the restore directory, upper-cased, sorted.
std::vector<std::string> restore_dir_files(RunState& run) {
  std::vector<std::string> names;
  for (const dos::FoundEntry& entry :
       run.dos.find(in_restore_dir(run.settings, "*.*"), dos::kHidden | dos::kSystem)) {
    if ((entry.attributes & dos::kDirectory) != 0) continue;
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The files that the extraction wrote with the stripping extension: names
// that were not there before it. A member LHA.EXE passed over because the
// user's own file holds its name is not among them, so no file of the
// user's is ever stripped.
std::vector<std::string> new_files_to_strip(const RunState& run, const std::vector<std::string>& before,
                                            const std::vector<std::string>& after) {
  std::string wanted = "." + run.settings.hdrcutary.str();
  common::upper_sjis(wanted);
  std::vector<std::string> result;
  for (const std::string& name : after) {
    if (std::binary_search(before.begin(), before.end(), name)) continue;
    std::string upper = name;
    common::upper_sjis(upper);
    if (upper.size() > wanted.size() && upper.ends_with(wanted)) result.push_back(name);
  }
  return result;
}

void delete_archive(RunState& run, const std::string& path) {
  if (!run.dos.remove(path)) {
    std::string message = common::format_text(kMsg06, {path});
    report(run, kMsg06Kind, message, message);
    return;
  }
  log_line(run, common::format_text(restore_text::kLogDeleted, {path}));
}

}  // namespace

void hold_restored_archives(RunState& run) {
  for (const std::string& name : run.lists.lzh_list) {
    std::string archive = in_restore_dir(run.settings, name);
    // Only a name nothing holds: a file there now is the user's.
    if (run.dos.entry_kind(archive) == dos::EntryKind::kMissing) run.dos.remove_on_interrupt(archive);
  }
}

void check_restored_files(RunState& run) {
  const std::vector<std::string>& said = run.lists.reported_by_ish;
  for (const RestoredText& text : run.lists.expected_files) {
    if (run.dos.entry_kind(in_restore_dir(run.settings, text.restored_name)) == dos::EntryKind::kFile) {
      continue;
    }
    // Reported already, with ISH.COM's reason.
    if (std::find(said.begin(), said.end(), text.restored_name) != said.end()) continue;
    std::string message = common::format_text(restore_text::kMsgNotRestored,
                                              {text.input_name, text.restored_name});
    report(run, kMsgNotRestoredKind, message, message);
  }
}

void extract_archives(RunState& run) {
  const bool stripping = !run.settings.hdrcutary.empty();
  for (const std::string& name : run.lists.lzh_list) {
    // The scan filed only names that nothing held then, or ISH.COM found
    // the text's bytes there already: the file there now is the text's of
    // this run. Without it, nothing is unpacked and nothing deleted
    // (check_restored_files has reported it).
    std::string archive = in_restore_dir(run.settings, name);
    if (run.dos.entry_kind(archive) != dos::EntryKind::kFile) {
      run.dos.forget_on_interrupt(archive);
      std::string message = common::format_text(restore_text::kMsgNotExtracted, {archive});
      report(run, kMsgNotRestoredKind, message, message);
      continue;
    }
    std::vector<std::string> before;
    if (stripping) before = restore_dir_files(run);
    int status = extract_one(run, archive);
    std::vector<std::string> to_strip;
    if (stripping) to_strip = new_files_to_strip(run, before, restore_dir_files(run));
    // Deleted before the move into the restore directory, while the path
    // still means the file that was unpacked.
    // Unpacked, or kept as the only copy of its members: an interrupt
    // leaves it alone from here.
    const std::vector<std::string>& there = run.lists.archives_found_there;
    if (status == 0 && !std::binary_search(there.begin(), there.end(), name)) delete_archive(run, archive);
    run.dos.forget_on_interrupt(archive);
    if (status != 0 && status != -1) {
      std::string message =
          common::format_text(restore_text::kMsgExtractFailed, {archive, status, archive});
      report(run, kMsgExtractFailedKind, message, message);
    }
    if (stripping) strip_mac_headers(run, to_strip);
  }
}

}  // namespace frontend
