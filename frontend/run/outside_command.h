// Starting an outside program through the command interpreter, the one way
// the front end does it: check that the whole command text fits its buffer,
// run it, then either log it as issued or make the caller's report.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/run/report.h"
#include "frontend/run/run_state.h"

namespace frontend {

/// Buffer sizes of the command texts, the terminating NUL included: a text
/// holds at most capacity - 1 bytes.
inline constexpr size_t kCommandCapacity = 256;
inline constexpr size_t kCopyCommandCapacity = 128;

/// The report made when the interpreter cannot be started (-1), after which
/// the run goes on. For a form S kind, console_text has no line end;
/// log_text ends with "\n", or is empty when the report has no log copy.
struct CommandFailure {
  ReportKind kind;
  std::string_view console_text;
  std::string_view log_text;
};

/// As CommandFailure, for a report that ends the run.
struct CommandStop {
  StopKind kind;
  std::string_view console_text;
  std::string_view log_text;
};

/// How the issued command is written to the work log.
enum class CommandLog {
  kWithBlank,     // "%s を発行しました.\n"
  kWithoutBlank,  // "%sを発行しました.\n" (the extraction command)
  kNone,          // nothing (commands run before the work log exists)
};

/// Stops the run with the command-too-long report (two BELs, console and
/// log copy with the whole text) when text is longer than capacity - 1
/// bytes. A cut command could name another file, so it is never run.
void check_command_length(RunState& run, std::string_view text, size_t capacity);

/// check_command_length, then run.dos.run_command(text). When the
/// interpreter started, the command is logged as issued (its own exit status
/// is not read) and the result is true. When it could not start, or it
/// could not start the command's program (dos::kProgramNotStarted),
/// `failure` is reported and the result is false; the console copy of a
/// form S report names an interpreter that could not start. An interpreter
/// killed while it ran the command is reported after the log line, and
/// marks the run.
bool run_outside_command(RunState& run, std::string_view text, size_t capacity,
                         const CommandFailure& failure,
                         CommandLog log = CommandLog::kWithBlank);

/// As run_outside_command, but the result is the command's exit status when
/// the interpreter started (dos::kCommandKilled, not 0, when it was killed),
/// and nullopt when it could not (after the report). For the steps whose
/// outcome depends on the program's success.
std::optional<int> run_outside_command_status(RunState& run, std::string_view text, size_t capacity,
                                              const CommandFailure& failure,
                                              CommandLog log = CommandLog::kWithBlank);

/// As run_outside_command, but a failure to start is a report that ends the
/// run: back here only when the interpreter started.
void run_outside_command_or_stop(RunState& run, std::string_view text, size_t capacity,
                                 const CommandStop& failure, CommandLog log = CommandLog::kWithBlank);

/// As run_outside_command_status, but a failure to start ends the run: the
/// result is always the command's exit status.
int run_outside_command_status_or_stop(RunState& run, std::string_view text, size_t capacity,
                                       const CommandStop& failure, CommandLog log = CommandLog::kWithBlank);

/// A path as one word of a command text: command_word_or_stop, and a path
/// that begins with "-" gets ".\" in front, so that the program takes it as
/// a name and never as a switch.
std::string name_word_or_stop(RunState& run, std::string_view path);

}  // namespace frontend
