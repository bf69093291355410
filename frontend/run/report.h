// The one way the front end reports a problem: BEL characters, a console
// copy, a log copy while the work log is open, and an outcome. A report that
// ends the run is a call of its own, stop_with, so that every stop shows
// where it is made.
#pragma once

#include <string_view>

#include "frontend/run/run_state.h"

namespace frontend {

enum class ConsoleForm {
  kPlain,        // the console text is written as it is (it ends with "\n")
  kSystemError,  // the text, ": ", the system error text and a line end
};

/// What a report that does not stop leaves: the run as it was, or marked
/// as one with errors (error_seen).
enum class Outcome { kNone, kMark };

/// A report after which the run goes on.
struct ReportKind {
  int bels = 2;
  ConsoleForm form = ConsoleForm::kPlain;
  Outcome outcome = Outcome::kNone;
};

/// A report that ends the run.
struct StopKind {
  int bels = 2;
  ConsoleForm form = ConsoleForm::kPlain;
};

/// The report of a stopping kind with no stop, for a step that still has
/// something to do before it stops.
constexpr ReportKind without_stop(const StopKind& kind) {
  return {.bels = kind.bels, .form = kind.form, .outcome = Outcome::kNone};
}

/// Runs the reporting convention. console_text is already filled; log_text
/// (ending with "\n") goes to the work log when it is open and not empty.
void report(RunState& run, const ReportKind& kind, std::string_view console_text,
            std::string_view log_text);

/// The reporting convention of `report`, then stop_run: closes the work
/// log and throws StopRun{1}.
[[noreturn]] void stop_with(RunState& run, const StopKind& kind, std::string_view console_text,
                            std::string_view log_text);

/// Writes text, ": ", the system error text (the platform's text for the last
/// system error, taken by the caller before anything could change it) and a
/// line end to the console error stream: the console copy of a form S report.
void console_error_report(RunState& run, std::string_view text, std::string_view error_text);

/// ■01■ for a file that cannot be opened, with its operation tag; stops.
[[noreturn]] void report_open_failure(RunState& run, std::string_view name, std::string_view tag);

/// Closes the work log when it is open; log lines after it go nowhere.
void close_work_log(RunState& run);

/// After close_work_log: appends text (ending with "\n") to the work log's
/// file, where the reports of the run's last steps still belong. Nothing
/// when the file cannot be opened.
void append_to_closed_work_log(RunState& run, std::string_view text);

/// Closes the work log and throws StopRun{1}.
[[noreturn]] void stop_run(RunState& run);

/// Writes a line to the work log when it is open (text ends with "\n"),
/// and hands it to the host at once: an interrupt appends its closing line
/// after everything written so far.
void log_line(RunState& run, std::string_view text);

/// What an interrupt now appends to the open work log: the line of the step
/// in progress (empty for none), then the closing line of an interrupted run.
void log_on_interrupt(RunState& run, std::string_view step_line = {});

/// "%s を発行しました.\n" with the command text, into the work log.
void log_command(RunState& run, std::string_view command);

}  // namespace frontend
