// What both host layers do alike before they start a program: the typed words
// handed on as CMDLINE, and the redirections as host paths.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_services.h"

namespace dos {

/// The environment for a program given its typed words: `environment`
/// (nullopt: what `own` gives, this process's) with any CMDLINE entry replaced by
/// "CMDLINE=" + tail. Names are compared as the host does (case_blind on
/// Windows). Nothing changes for an empty tail.
void hand_on_command_tail(std::optional<std::vector<std::string>>& environment,
                          const std::function<std::vector<std::string>()>& own, std::string_view tail,
                          bool case_blind);

/// The host paths of the run's redirections ("" where there is none). False
/// (errno set) when one names no host file, or the output file is read-only
/// (EACCES), as DOS refuses to write it.
bool redirection_host_paths(DosServices& dos, const ProgramRun& run, std::string& input,
                            std::string& output);

}  // namespace dos
