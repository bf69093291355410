// Finding the program a command names, and the argument list DOS hands it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace command {

enum class LookupResult { kFound, kNotFound, kBatchFile };

struct ProgramLookup {
  LookupResult result = LookupResult::kNotFound;
  std::string path;  // the program file, as a DOS path, when found
  bool host_program = false;  // neither .COM nor .EXE: no DOS program, whatever its name
};

/// Looks a program word up as COMMAND.COM does: with a drive or directory
/// part only there, else in the current directory and then in each host
/// directory of PATH (':' between them) that has a DOS form. A name with an
/// extension is taken as written; without one NAME.COM, NAME.EXE, NAME.BAT
/// are tried, then the bare name when it is an executable host file. The
/// first file met wins; a batch file is reported, not run. A file that is
/// neither .COM nor .EXE is a host program, with a dot in its name or not.
ProgramLookup find_program(dos::DosServices& dos, std::string_view word);

/// The arguments DOS passes for a command tail: split_command_tail's words,
/// each unquoted word with '*' or '?' replaced by the matching file names
/// (its directory part kept, byte order), or kept when nothing matches.
std::vector<std::string> expand_arguments(dos::DosServices& dos, std::string_view tail);

}  // namespace command
