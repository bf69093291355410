#include "frontend/run/outside_command.h"

#include <string>

#include "common/format_text.h"
#include "frontend/run/command_word.h"
#include "frontend/run/messages.h"

namespace frontend {

void check_command_length(RunState& run, std::string_view text, size_t capacity) {
  if (capacity > 0 && text.size() <= capacity - 1) return;
  std::string message = common::format_text(kMsgCommandTooLong, {text});
  report(run, kMsgCommandTooLongKind, message, message);
}

bool run_outside_command(RunState& run, std::string_view text, size_t capacity,
                         const CommandFailure& failure, CommandLog log) {
  return run_outside_command_status(run, text, capacity, failure, log).has_value();
}

std::string name_word_or_stop(RunState& run, std::string_view path) {
  if (path.starts_with('-')) return command_word_or_stop(run, ".\\" + std::string(path));
  return command_word_or_stop(run, path);
}

std::optional<int> run_outside_command_status(RunState& run, std::string_view text, size_t capacity,
                                              const CommandFailure& failure, CommandLog log) {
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
    report(run, failure.kind, failure.console_text, failure.log_text);
    return std::nullopt;
  }
  if (!issued.empty()) log_line(run, issued);
  log_on_interrupt(run);
  return status;
}

}  // namespace frontend
