// The programs of the project run in-process over one memory layer, for a
// host without processes (the browser): COMMAND.COM's interpreter behind
// run_command, and ZUV-ISH.EXE, ISH.COM, LHA.EXE and HDRCUT.EXE started by
// name through their own entry points, each with its own exit status and
// its standard output where a redirection sends it.
#pragma once

#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "dos/memory/memory_dos.h"

namespace web {

/// Where the programs' files stand on the drive, found by the interpreter
/// along PATH and named by COMSPEC.
inline constexpr const char* kProgramDir = "C:\\BIN";

/// Puts the five program files into kProgramDir, sets COMSPEC and PATH, and
/// registers the programs and the interpreter with `memory`. They run over
/// `services`, which is `memory` itself or a layer that forwards to it.
void install_programs(dos::MemoryDos& memory, dos::DosServices& services);

/// Runs the front end as the start-up would: argument 0 is its program file
/// in kProgramDir, then `arguments` (DOS text). Returns its exit status.
int run_front_end(dos::DosServices& services, const std::vector<std::string>& arguments);

}  // namespace web
