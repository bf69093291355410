#include "tools/command/builtins.h"

#include <string>

#include "tools/command/dos_messages.h"
#include "tools/command/names.h"

namespace command {
namespace {

constexpr BuiltinEntry kBuiltins[] = {
    {"ECHO", run_echo},
    {"COPY", run_copy},
    {"CD", run_cd},
    {"CHDIR", run_cd},
};

bool ends_builtin_name(char c) { return is_blank(c) || c == '.' || c == '\\' || c == '/'; }

}  // namespace

const BuiltinEntry* find_builtin(std::string_view command, std::string_view& arguments) {
  command = skip_blanks(command);
  size_t end = 0;
  while (end < command.size() && !ends_builtin_name(command[end])) ++end;
  std::string name = upper_ascii(command.substr(0, end));
  for (const BuiltinEntry& entry : kBuiltins) {
    if (entry.name == name) {
      arguments = command.substr(end);
      return &entry;
    }
  }
  return nullptr;
}

int run_echo(BuiltinCall& call) {
  std::string_view text = call.arguments;
  std::string_view word = trim_blanks(text);
  if (word.empty() && (text.empty() || text.front() != '.')) {
    call.output.line("ECHO is on");
    return 0;
  }
  // "ECHO OFF" and "ECHO ON" set the echo state, which a single /C command
  // never shows; they print nothing.
  std::string upper_word = upper_ascii(word);
  if (text.front() != '.' && (upper_word == "ON" || upper_word == "OFF")) return 0;
  call.output.line(text.substr(1));  // one separator goes, the rest stays as written
  return 0;
}

int run_cd(BuiltinCall& call) {
  std::string_view argument = trim_blanks(call.arguments);
  std::optional<std::string> current = call.dos.current_directory();
  if (!current) {
    call.output.error("Current drive is no longer valid");
    return 1;
  }
  if (argument.empty()) {
    call.output.line(*current);
    return 0;
  }
  if (argument.size() != 2 || argument[1] != ':') {
    if (call.dos.change_directory(argument)) return 0;
    call.output.error(kInvalidDirectory);
    return 1;
  }
  // "CD D:": the other drive's directory, read by making it current for a
  // moment, since the layer tells only the current drive's.
  char home = (*current)[0];
  if (!call.dos.change_drive(argument[0])) {
    call.output.error(kInvalidDrive);
    return 1;
  }
  std::optional<std::string> other = call.dos.current_directory();
  call.dos.change_drive(home);
  if (!other) {
    call.output.error(kInvalidDrive);
    return 1;
  }
  call.output.line(*other);
  return 0;
}

}  // namespace command
