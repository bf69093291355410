// The command interpreter behind COMMAND.COM: one command text, as "/C text"
// runs it, over the DOS services. It prints only through the services'
// console streams and never ends the process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace command {

/// Runs one command text and returns its status: the program's exit status,
/// 0 for a built-in that worked, 1 after a DOS message such as "Bad command
/// or file name" or "File not found". Redirections anywhere in the text apply
/// to it. The messages go to the error stream, so that a redirected file
/// receives only the command's output.
int run_command_text(dos::DosServices& dos, std::string_view text);

/// The text that "/C" introduces in the interpreter's arguments (argument 0
/// onwards): the words after "/C" or "/c", joined with single blanks; text
/// glued to the switch ("/Cecho hi") counts as its first word. nullopt
/// without "/C" as the first argument.
std::optional<std::string> command_text(const std::vector<std::string>& arguments);

}  // namespace command
