#include "frontend/run/outside_command.h"

#include <cerrno>
#include <string>

#include "common/format_text.h"
#include "frontend/run/command_word.h"
#include "frontend/run/messages.h"

namespace frontend {

void check_command_length(RunState& run, std::string_view text, size_t capacity) {
  if (capacity > 0 && text.size() <= capacity - 1) return;
  std::string message = common::format_text(kMsgCommandTooLong, {text});
  stop_with(run, kMsgCommandTooLongKind, message, message);
}

std::string name_word_or_stop(RunState& run, std::string_view path) {
  // "-A.TXT" becomes ".\-A.TXT". The prefix goes on before quoting, so it lies inside any quotes.
  if (path.starts_with('-')) return command_word_or_stop(run, ".\\" + std::string(path));
  return command_word_or_stop(run, path);
}

namespace {

// The failure's report, which stops the run for a StopKind.
void report_failure(RunState& run, const ReportKind& kind, std::string_view console_text,
                    std::string_view log_text) {
  report(run, kind, console_text, log_text);
}
[[noreturn]] void report_failure(RunState& run, const StopKind& kind, std::string_view console_text,
                                 std::string_view log_text) {
  stop_with(run, kind, console_text, log_text);
}

// The calling step's report names the program its command was for; when it
// is the interpreter itself (COMSPEC, or COMMAND along the search path) that
// could not be started, the reason on the console names that one.
template <typename Failure>
void report_no_interpreter(RunState& run, const Failure& failure) {
  std::string error = run.dos.last_error_text();
  if (failure.kind.form != ConsoleForm::kSystemError) {
    report_failure(run, failure.kind, failure.console_text, failure.log_text);
    return;
  }
  std::string interpreter = run.dos.environment("COMSPEC").value_or("");
  if (interpreter.empty()) interpreter = "COMMAND";
  auto kind = failure.kind;
  kind.form = ConsoleForm::kPlain;
  std::string console = std::string(failure.console_text) + ": " + interpreter + ": " + error + "\n";
  report_failure(run, kind, console, failure.log_text);
}

// The command run, for a failure of either kind.
template <typename Failure>
std::optional<int> run_reporting(RunState& run, std::string_view text, size_t capacity, const Failure& failure,
                                 CommandLog log) {
  check_command_length(run, text, capacity);
  std::string issued;
  switch (log) {
    case CommandLog::kWithBlank:
      issued = common::format_text(kLogCommand, {text});
      break;
    case CommandLog::kWithoutBlank:
      issued = common::format_text(kLogCommandNoBlank, {text});
      break;
    case CommandLog::kNone:
      break;
  }
  // The line is written once the command has run (a command that cannot
  // start gets its report instead); an interrupt while it runs writes it
  // before the closing line, so that the log names the step it ended in.
  log_on_interrupt(run, issued);
  int status = run.dos.run_command(text);
  if (status == -1) {
    log_on_interrupt(run);
    report_no_interpreter(run, failure);
    return std::nullopt;
  }
  if (status == dos::kProgramNotStarted) {
    // The interpreter ran but could not start the program (it has said so):
    // for this run the same failure as no interpreter at all.
    log_on_interrupt(run);
    errno = ENOENT;
    report_failure(run, failure.kind, failure.console_text, failure.log_text);
    return std::nullopt;
  }
  if (!issued.empty()) log_line(run, issued);
  log_on_interrupt(run);
  if (status == dos::kCommandKilled) {
    // The caller sees a failed command (nothing of it runs on any more).
    std::string message = common::format_text(kMsgCommandKilled, {text});
    report(run, kMsgCommandKilledKind, message, message);
  }
  return status;
}

}  // namespace

std::optional<int> run_outside_command_status(RunState& run, std::string_view text, size_t capacity,
                                              const CommandFailure& failure, CommandLog log) {
  return run_reporting(run, text, capacity, failure, log);
}

bool run_outside_command(RunState& run, std::string_view text, size_t capacity,
                         const CommandFailure& failure, CommandLog log) {
  return run_reporting(run, text, capacity, failure, log).has_value();
}

int run_outside_command_status_or_stop(RunState& run, std::string_view text, size_t capacity,
                                       const CommandStop& failure, CommandLog log) {
  // A failure to start does not come back here.
  return *run_reporting(run, text, capacity, failure, log);
}

void run_outside_command_or_stop(RunState& run, std::string_view text, size_t capacity,
                                 const CommandStop& failure, CommandLog log) {
  run_reporting(run, text, capacity, failure, log);
}

}  // namespace frontend
