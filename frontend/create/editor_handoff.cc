// The editor hand-off at the end of a run: the posting files, or after
// errors the work log, are shown in the user's editor. The work log is
// closed by then, so a failed start appends its log message to the file.
#include <cstdio>
#include <string>

#include "dos/dos_rules.h"
#include "common/format_text.h"
#include "common/split_path.h"
#include "common/trim_value.h"
#include "frontend/run/command_word.h"
#include "frontend/create/create_steps.h"
#include "frontend/create/create_texts.h"
#include "frontend/create/provisional_name.h"
#include "frontend/run/messages.h"
#include "frontend/run/outside_command.h"

namespace frontend {

namespace {

// In the one-line form a further volume is named only while the whole
// command stays within this many characters.
constexpr size_t kOneLineLimit = 108;

struct EditorFailure {
  StopKind kind;
  std::string_view console_text;
  std::string_view log_format;
};

void run_editor(RunState& run, const std::string& command, const EditorFailure& failure) {
  // The work log is closed by now: the report has no log copy, the log
  // message is appended to the file instead, and then the run stops.
  CommandFailure report_only{without_stop(failure.kind), failure.console_text, ""};
  if (run_outside_command(run, command, kCommandCapacity, report_only, CommandLog::kNone)) return;
  append_to_closed_work_log(run, common::format_text(failure.log_format, {run.settings.myeditor.view()}));
  stop_run(run);
}

std::string volume_name(std::string_view archive_name, int k) {
  char extension[16];
  std::snprintf(extension, sizeof extension, ".I%02d", k);
  return std::string(archive_name) + extension;
}

struct Place {
  std::string drive;
  std::string directory;
};

Place place_of(const std::string& directory_path) {
  common::PathParts parts = common::split_path(directory_path);
  common::trim_value(parts.directory);
  if (parts.directory.empty()) parts.directory = "\\";
  return {parts.drive, parts.directory};
}

// The outcome of the moves is not tested: a failed move shows in the
// editor, which then does not find the files.
void move_to(RunState& run, const Place& place) {
  if (!place.drive.empty()) run.dos.run_command(place.drive);
  run.dos.run_command("cd " + place.directory);
}

void open_each_volume(RunState& run, const std::string& editor, int16_t posting_count) {
  const Settings& s = run.settings;
  for (int k = 1; k <= posting_count && k <= s.openfiles; ++k) {
    std::string name = output_prefix(run) + volume_name(run.archive.archive_name, k);
    run_editor(run, editor + " " + command_word_or_stop(run, name), {kMsg19Kind, kMsg19, kLog19});
  }
}

// One editor start naming the volumes without directory, run inside ishdir.
void open_volumes_on_one_line(RunState& run, const std::string& editor, int16_t posting_count) {
  const Settings& s = run.settings;
  bool move = !s.ishdir.empty();
  Place start = place_of(s.current_dir.str());
  if (move) move_to(run, place_of(s.ishdir.str() + "\\"));
  std::string command = editor + " " + command_word_or_stop(run, volume_name(run.archive.archive_name, 1)) + " ";
  for (int k = 2; k <= posting_count && k <= s.openfiles; ++k) {
    std::string piece = command_word_or_stop(run, volume_name(run.archive.archive_name, k)) + " ";
    if (command.size() + piece.size() > kOneLineLimit) break;
    command += piece;
  }
  run_editor(run, command, {kMsg20Kind, kMsg20, kLog20});
  if (move) move_to(run, start);
}

}  // namespace

void open_in_editor(RunState& run, int16_t posting_count) {
  const Settings& s = run.settings;
  std::string editor = command_word_or_stop(run, s.myeditor.view());
  if (posting_count == 1) {
    std::string name = output_prefix(run) + run.archive.archive_name + ".ISH";
    run_editor(run, editor + " " + command_word_or_stop(run, name), {kMsg18Kind, kMsg18, kLog18});
  } else if (s.commandlines != "ON") {
    open_each_volume(run, editor, posting_count);
  } else {
    open_volumes_on_one_line(run, editor, posting_count);
  }
}

void offer_log_in_editor(RunState& run) {
  const Settings& s = run.settings;
  std::string log = s.logdir.empty() ? std::string("zuv-ish.log") : s.logdir.str() + "\\zuv-ish.log";
  // Header removal may have left the run in the restore directory; the work
  // log of a run without logdir lies where the run began.
  if (s.logdir.empty()) {
    std::optional<std::string> here = run.dos.current_directory();
    std::string start = s.current_dir.str();
    if (here && *here + (dos::ends_in_backslash(*here) ? "" : "\\") != start) log = start + log;
  }
  std::string command = command_word_or_stop(run, s.myeditor.view()) + " " + command_word_or_stop(run, log);
  run_editor(run, command, {kMsg21Kind, kMsg21, kLog21});
}

}  // namespace frontend
