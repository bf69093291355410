#include "frontend/run/report.h"

#include <string>

#include "common/format_text.h"
#include "frontend/run/messages.h"
#include "frontend/run/stop_run.h"
#include "frontend/run/work_log_texts.h"

namespace frontend {

void console_error_report(RunState& run, std::string_view text, std::string_view error_text) {
  std::string line(text);
  line += ": ";
  line += error_text;
  line += '\n';
  run.dos.console_error(line);
}

namespace {

// BELs, console copy and log copy, the same for every outcome.
void write_report(RunState& run, int bels, ConsoleForm form, std::string_view console_text,
                  std::string_view log_text) {
  // The BELs go out first; take the system error text before any write can
  // disturb it.
  std::string error;
  if (form == ConsoleForm::kSystemError) error = run.dos.last_error_text();
  if (bels > 0) run.dos.console_error(std::string(static_cast<size_t>(bels), '\a'));
  if (form == ConsoleForm::kSystemError) {
    console_error_report(run, console_text, error);
  } else {
    run.dos.console_error(console_text);
  }
  if (!log_text.empty()) log_line(run, log_text);
}

}  // namespace

void report(RunState& run, const ReportKind& kind, std::string_view console_text,
            std::string_view log_text) {
  write_report(run, kind.bels, kind.form, console_text, log_text);
  if (kind.outcome == Outcome::kMark) run.error_seen = true;
}

void stop_with(RunState& run, const StopKind& kind, std::string_view console_text,
               std::string_view log_text) {
  write_report(run, kind.bels, kind.form, console_text, log_text);
  stop_run(run);
}

void report_open_failure(RunState& run, std::string_view name, std::string_view tag) {
  std::string text = common::format_text(kMsg01, {name, tag});
  stop_with(run, kMsg01Kind, text, text);
}

void close_work_log(RunState& run) {
  if (!run.work_log) return;
  // The log is whole from here: an interrupt adds nothing to it.
  run.dos.append_on_interrupt(run.settings.log_path.view(), "");
  if (!run.work_log->close()) run.work_log_failed = true;
  run.work_log.reset();
  run.work_log_closed = true;
  if (!run.work_log_failed || run.work_log_failure_told) return;
  // The log is the record of the run: one that lacks lines must not pass
  // for complete, and the run counts as one with errors.
  run.work_log_failure_told = true;
  run.error_seen = true;
  run.dos.console_error("\a\a" + common::format_text(kConsoleLogIncomplete, {run.settings.log_path.view()}));
}

void append_to_closed_work_log(RunState& run, std::string_view text) {
  // The run may have moved into another folder since: a relative log path
  // still means the folder where the run began.
  std::string path = run.settings.log_path.str();
  bool relative = !(path.size() >= 2 && path[1] == ':') && !(!path.empty() && path[0] == '\\');
  if (relative) path = run.settings.current_dir.str() + path;
  std::unique_ptr<dos::File> log = run.dos.open(path, dos::Mode::kAppendText);
  if (!log) return;
  log->write(text);
  log->close();
}

void stop_run(RunState& run) {
  close_work_log(run);
  throw StopRun{1};
}

void log_line(RunState& run, std::string_view text) {
  if (!run.work_log || run.work_log_failed) return;
  if (run.work_log->write(text) && run.work_log->flush()) return;
  run.work_log_failed = true;
  run.error_seen = true;
}

void log_on_interrupt(RunState& run, std::string_view step_line) {
  if (!run.work_log) return;
  std::string text(step_line);
  text += common::format_text(kLogClosingInterrupted, {run.program_path});
  run.dos.append_on_interrupt(run.settings.log_path.view(), text);
}

void log_command(RunState& run, std::string_view command) {
  log_line(run, common::format_text(kLogCommand, {command}));
}

}  // namespace frontend
