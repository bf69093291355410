/*
 * Runs one command text over the DOS services. Redirections are split off first; what remains is
 * tried as a directory or drive change, then as a built-in, and last as a program to look up and
 * start. The first that fits handles the command, and its status goes back to the caller. The
 * current directory and drive live in the services, so a change made by one command holds for the
 * next one run on the same services.
 */
#include "tools/command/command_interpreter.h"

#include <cerrno>

#include "dos/dos_rules.h"
#include "tools/command/builtins.h"
#include "tools/command/command_output.h"
#include "tools/command/dos_messages.h"
#include "tools/command/names.h"
#include "tools/command/program_lookup.h"

namespace command {
namespace {

// `word` is a copy because its quotes are taken out; `tail` is a view into the command, which must
// outlive it.
struct ProgramWord {
  std::string word;
  std::string_view tail;
};

// The first word names the program; double quotes may group a name with
// blanks in it.
ProgramWord split_program_word(std::string_view command) {
  ProgramWord split;
  size_t i = 0;
  bool in_quotes = false;
  // Quotes may open and close inside the word: "A B"C x gives the word A BC and the tail " x".
  // Without a closing quote the word runs to the end and the tail is empty.
  while (i < command.size() && (in_quotes || !is_blank(command[i]))) {
    if (command[i] == '"') {
      in_quotes = !in_quotes;
    } else {
      split.word += command[i];
    }
    ++i;
  }
  split.tail = command.substr(i);
  return split;
}

int run_directory_change(dos::DosServices& dos, const dos::DirectoryChange& change) {
  if (change.kind == dos::DirectoryChange::Kind::kDrive) {
    if (dos.change_drive(change.drive)) return 0;
    dos.console_error(std::string(kInvalidDrive) + "\n");
    return 1;
  }
  if (dos.change_directory(change.directory)) return 0;
  dos.console_error(std::string(kInvalidDirectory) + "\n");
  return 1;
}

int run_builtin(dos::DosServices& dos, const BuiltinEntry& builtin, std::string_view arguments,
                const dos::RedirectedCommand& redirected) {
  CommandOutput output(dos, redirected);
  // Opened before the built-in runs, so that a target that cannot be created stops the command
  // before it does anything.
  if (!output.open()) return 1;
  BuiltinCall call{dos, arguments, output};
  int status = builtin.run(call);
  // A failed write may show only here, so this overrides a status of 0 from the built-in.
  if (!output.close()) {
    output.error(kInsufficientDiskSpace);
    return 1;
  }
  return status;
}

int run_program(dos::DosServices& dos, std::string_view command,
                const dos::RedirectedCommand& redirected) {
  ProgramWord split = split_program_word(command);
  ProgramLookup lookup = find_program(dos, split.word);
  if (lookup.result != LookupResult::kFound) {
    dos.console_error(std::string(kBadCommand) + "\n");
    return dos::kProgramNotStarted;
  }
  // Checked before the start, so a missing input file means the program does not run at all.
  if (!redirected.input_path.empty() && !dos.attributes(redirected.input_path)) {
    dos.console_error(std::string(kFileNotFound) + "\n");
    return 1;
  }
  dos::ProgramRun run;
  run.program = lookup.path;
  run.host_program = lookup.host_program;
  run.arguments = expand_arguments(dos, split.tail);
  run.command_tail = std::string(split.tail);
  run.input_path = redirected.input_path;
  run.output_path = redirected.output_path;
  run.append_output = redirected.append_output;
  int status = dos.run_program(run);
  // A negative status means the program did not start, with the reason in errno; no call that
  // could change errno may come between.
  if (status < 0) {
    dos.console_error(errno == EACCES ? std::string("Access denied\n") : std::string(kBadCommand) + "\n");
    return dos::kProgramNotStarted;
  }
  return status;
}

}  // namespace

int run_command_text(dos::DosServices& dos, std::string_view text) {
  dos::RedirectedCommand redirected = dos::split_redirection(text);
  if (redirected.missing_name) {
    dos.console_error("Syntax error\n");
    return 1;
  }
  // Blanks at the end stay: "echo hello > F" writes "hello " as DOS does.
  std::string_view command = skip_blanks(redirected.command);
  if (command.empty()) return 0;
  // The same parser decides in the layer's run_command which changes to
  // repeat in the calling process.
  dos::DirectoryChange change = dos::parse_directory_change(command);
  // A CD that only prints, such as "cd" or "CD d:", is kNone here and goes on to the built-ins.
  if (change.kind != dos::DirectoryChange::Kind::kNone) return run_directory_change(dos, change);
  std::string_view arguments;
  if (const BuiltinEntry* builtin = find_builtin(command, arguments)) {
    return run_builtin(dos, *builtin, arguments, redirected);
  }
  return run_program(dos, command, redirected);
}

std::optional<std::string> command_text(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return std::nullopt;
  const std::string& first = arguments[1];
  if (first.size() < 2 || first[0] != '/' || (first[1] != 'C' && first[1] != 'c')) {
    return std::nullopt;
  }
  std::string text = first.substr(2);
  for (size_t i = 2; i < arguments.size(); ++i) {
    // No blank is put before the first word, so "/C" "echo" gives "echo", and "/C" alone gives an
    // empty text, not nullopt.
    if (!text.empty()) text += ' ';
    text += arguments[i];
  }
  return text;
}

}  // namespace command
