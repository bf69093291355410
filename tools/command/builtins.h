// The interpreter's built-in commands (ECHO, COPY and the printing forms of
// CD/CHDIR), picked by name from one table.
#pragma once

#include <string_view>

#include "dos/dos_services.h"
#include "tools/command/command_output.h"

namespace command {

/// What a built-in gets: the text after its name, as written (" hello",
/// ".", " A.LZH D:\IN"), redirections already taken out.
struct BuiltinCall {
  dos::DosServices& dos;
  std::string_view arguments;
  CommandOutput& output;
};

/// Runs the built-in and returns the command's status (0, or 1 after a DOS
/// message).
using Builtin = int (*)(BuiltinCall& call);

struct BuiltinEntry {
  std::string_view name;  // upper case
  Builtin run;
};

/// The built-in that a command starts with, letters in any case, the name
/// ending at a blank, tab, '.', '\', '/' or the end; nullptr for any other
/// command. `arguments` gets the text after the name.
const BuiltinEntry* find_builtin(std::string_view command, std::string_view& arguments);

int run_echo(BuiltinCall& call);
int run_copy(BuiltinCall& call);
/// CD/CHDIR: without an argument, or with a drive alone, prints that drive's
/// current directory; else changes the directory ("Invalid directory").
int run_cd(BuiltinCall& call);

}  // namespace command
