// restore_ish_texts: ISH.COM once for all the named files, read as one
// stream, so that the pieces of a posting captured in several logs meet;
// the second, Macintosh command where a text is for that system. ISH.COM
// writes a line for each text it read into a report file (its /o switch,
// standard output redirected), and what it could not restore is reported
// and marks the run, whether the scan had filed the text or not.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/format_text.h"
#include "common/upper_sjis.h"
#include "frontend/restore/in_restore_dir.h"
#include "frontend/restore/ish_header.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_texts.h"
#include "frontend/run/command_word.h"
#include "frontend/run/messages.h"
#include "frontend/run/outside_command.h"
#include "frontend/run/work_file.h"

namespace frontend {
namespace {

constexpr ReportKind kMsgIshFailedKind{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};
constexpr size_t kReportLineLimit = 1024;

std::string directory_argument(RunState& run) {
  if (run.settings.zuvdir.empty()) return {};
  return " " + command_word_or_stop(run, run.settings.zuvdir.str());
}

bool holds_clash(const RunState& run, const std::string& input_name) {
  const std::vector<std::string>& names = run.lists.clash_input_names;
  return std::binary_search(names.begin(), names.end(), input_name);
}

bool clashed(const RunState& run, const std::string& restored_name) {
  const std::vector<std::string>& names = run.lists.clash_restored_names;
  return std::binary_search(names.begin(), names.end(), restored_name);
}

// The named files ISH.COM reads. ISH.COM would restore every text of a
// file, the clashing one over the existing file too: a file that holds a
// clash is passed over, unless it is the one file that holds texts.
std::vector<std::string> files_to_read(const RunState& run) {
  const std::vector<RestoreEntry>& entries = run.lists.restore_list;
  std::vector<std::string> files;
  for (const std::string& name : run.lists.named_files) {
    const bool only_entry = entries.size() == 1 && entries.front().input_name == name;
    if (!only_entry && holds_clash(run, name)) continue;
    files.push_back(name);
  }
  return files;
}

bool holds_mac_text(const RunState& run, const std::vector<std::string>& names) {
  for (const RestoreEntry& entry : run.lists.restore_list)
    if (entry.os_kind == kOsMacintosh && std::find(names.begin(), names.end(), entry.input_name) != names.end())
      return true;
  return false;
}

// The files of one command: their names, and the names as command words.
struct Group {
  std::vector<std::string> names;
  std::vector<std::string> words;
};

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

struct Commands {
  const Settings& settings;
  std::string dir;     // " DIR" or ""
  std::string report;  // "> FILE" or ""
  std::string outcome_switch;

  std::string plain(const std::vector<std::string>& words) const {
    return settings.ish_prefix.str() + "ISH " + joined(words) + " " + settings.decode.str() + settings.osname.str() +
           outcome_switch + dir + " /@ " + report;
  }
  std::string mac(const std::vector<std::string>& words) const {
    return settings.ish_prefix.str() + "ISH " + settings.decode.str() + settings.osname.str() + " " + joined(words) +
           "/r/ma" + outcome_switch + dir + " /@ " + report;
  }
};

// The files in the order named, as few commands as the command text's
// length allows: one command when they fit, which is what joins pieces
// across files; else each command as many as fit, in turn.
std::vector<Group> command_groups(const Commands& commands, const Group& all) {
  std::vector<Group> groups;
  Group group;
  for (size_t i = 0; i < all.words.size(); ++i) {
    group.names.push_back(all.names[i]);
    group.words.push_back(all.words[i]);
    const bool fits = commands.mac(group.words).size() < kCommandCapacity &&
                      commands.plain(group.words).size() < kCommandCapacity;
    if (!fits && group.words.size() > 1) {
      group.names.pop_back();
      group.words.pop_back();
      groups.push_back(group);
      group = Group{{all.names[i]}, {all.words[i]}};
    }
  }
  if (!group.words.empty()) groups.push_back(group);
  return groups;
}

struct Outcome {
  std::string kind;
  std::string name;  // upper-cased
  std::string reason;
};

std::vector<Outcome> outcome_lines(RunState& run, const std::string& report_file) {
  std::vector<Outcome> lines;
  std::unique_ptr<dos::File> file = run.dos.open(report_file, dos::Mode::kReadText);
  if (!file) return lines;
  std::string line;
  while (file->read_line(line, kReportLineLimit)) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const size_t second = line.find('\t', tab + 1);
    Outcome o{line.substr(0, tab), line.substr(tab + 1, second == std::string::npos ? std::string::npos : second - tab - 1),
              second == std::string::npos ? std::string() : line.substr(second + 1)};
    common::upper_sjis_whole(o.name);
    lines.push_back(std::move(o));
  }
  file->close();
  return lines;
}

// ISH.COM found the text's bytes in the file already there (it compares them
// byte for byte): the scan's clash of that name is the file of an earlier
// run over the same text (the same log restored again, or a log that
// overlaps it), no clash. An archive among them is unpacked like one ISH.COM
// wrote, but it is the user's file: it stays.
void settle_clash(RunState& run, const std::string& restored_name) {
  auto same = [&](const ClashEntry& clash) { return clash.restored_name == restored_name; };
  for (const ClashEntry& clash : run.lists.clash_list)
    if (same(clash) && clash.is_archive) take_archive_into_lzh_list(run, clash.restored_name);
  std::erase_if(run.lists.clash_list, same);
}

// Reads ISH.COM's lines of one command: each text it did not restore is
// reported, its name kept so that check_restored_files does not say it
// again. A cut copy of a text whose file came out whole from another copy
// is no loss. True when a line said why a text was not restored.
bool read_outcomes(RunState& run, const std::string& report_file) {
  const std::vector<Outcome> lines = outcome_lines(run, report_file);
  auto restored = [&lines](const std::string& name) {
    return std::any_of(lines.begin(), lines.end(), [&](const Outcome& o) {
      return o.name == name && (o.kind == "RESTORED" || o.kind == "SAME");
    });
  };
  bool explained = false;
  for (const Outcome& o : lines) {
    if (o.kind == "SAME") {
      settle_clash(run, o.name);
      continue;
    }
    if (o.kind == "EXISTS") {
      explained = true;
      // The scan's clashes are reported by report_clashes.
      if (clashed(run, o.name)) continue;
      std::string text = common::format_text(restore_text::kMsgIshExists, {o.name});
      report(run, kMsgIshFailedKind, text, text);
    } else if (o.kind == "FAILED" || o.kind == "REFUSED") {
      explained = true;
      if (restored(o.name)) continue;
      std::string text = common::format_text(restore_text::kMsgIshFailed, {o.name, o.reason});
      report(run, kMsgIshFailedKind, text, text);
    } else {
      continue;
    }
    run.lists.reported_by_ish.push_back(o.name);
  }
  return explained;
}

// A text the scan filed made no file: check_restored_files reports it, and
// that explains a failure of ISH.COM that no line of its own did.
bool filed_text_missing(RunState& run) {
  for (const RestoredText& text : run.lists.expected_files)
    if (run.dos.entry_kind(in_restore_dir(run.settings, text.restored_name)) != dos::EntryKind::kFile) return true;
  return false;
}

// One command and what ISH.COM said of it; an interpreter that could not be
// started is reported by `failure`, which ends the run.
void issue_or_stop(RunState& run, const std::string& command, const std::optional<std::string>& report_file,
                   const CommandStop& failure, CommandLog log) {
  // Emptied first: a command whose redirection failed must not bring back
  // the lines of the one before.
  if (report_file) {
    std::unique_ptr<dos::File> empty = run.dos.open(*report_file, dos::Mode::kWriteBinary);
    if (empty) empty->close();
  }
  const int status = run_outside_command_status_or_stop(run, command, kCommandCapacity, failure, log);
  const bool explained = report_file && read_outcomes(run, *report_file);
  // A failure no line explains (an input ISH.COM could not use, a report
  // it could not write) still marks the run. A killed command was reported.
  if (status != 0 && status != dos::kCommandKilled && !explained && !filed_text_missing(run)) {
    std::string text = common::format_text(restore_text::kMsgIshStatus, {status, command});
    report(run, kMsgIshFailedKind, text, text);
  }
}

void restore_group(RunState& run, const Commands& commands, const Group& group,
                   const std::optional<std::string>& report_file) {
  const std::string log_02 = std::string(kMsg02) + "\n";
  issue_or_stop(run, commands.plain(group.words), report_file, {kMsg02Kind, kMsg02, log_02}, CommandLog::kWithBlank);
  if (!holds_mac_text(run, group.names)) return;
  const std::string mac_command = commands.mac(group.words);
  const std::string log_03 = std::string(kMsg03) + "\n";
  // The notice replaces the usual log line of an issued command.
  issue_or_stop(run, mac_command, report_file, {kMsg03Kind, kMsg03, log_03}, CommandLog::kNone);
  report(run, kMsg04Kind, common::format_text(kMsg04, {mac_command}),
         common::format_text(restore_text::kLog04, {mac_command}));
}

}  // namespace

void restore_ish_texts(RunState& run) {
  // Every text clashed: nothing to restore.
  if (run.lists.restore_list.empty()) return;
  Group all;
  all.names = files_to_read(run);
  for (const std::string& name : all.names) all.words.push_back(command_word_or_stop(run, name));
  if (all.words.empty()) return;
  // The report file is made new in the current directory, where ISH.COM
  // runs; without one ISH.COM's exit status alone tells.
  std::optional<std::string> report_file = create_work_file(run.dos);
  Commands commands{run.settings, directory_argument(run), report_file ? "> " + *report_file : std::string(),
                    report_file ? "/o" : ""};
  for (const Group& group : command_groups(commands, all))
    restore_group(run, commands, group, report_file);
  settle_clash_names(run.lists);
  if (report_file) {
    run.dos.remove(*report_file);
    run.dos.forget_on_interrupt(*report_file);
  }
}

}  // namespace frontend
