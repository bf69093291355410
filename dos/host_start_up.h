// What each host layer supplies to the shared DOS start-up (dos/start_up.cc):
// the program's own file and the words it was started with.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dos/dos_rules.h"
#include "dos/dos_services.h"

namespace dos {

/// The host path of the running program's file; nullopt when the host cannot tell.
std::optional<std::string> own_program_host_path();

/// Arguments 1 onwards as the host handed them over. A word marked quoted is
/// taken as it is; an unquoted word with wildcards is matched against the
/// files the way the DOS start-up does (a host whose shell has already done
/// that marks every word quoted).
std::vector<TailWord> host_argument_words(int argc, char** argv);

/// The DOS form of a word that names a host path the host's own way (a
/// Linux shell's "/srv/in"); nullopt when the word is no such path here.
std::optional<std::string> host_absolute_argument(DosServices& dos, std::string_view word);

}  // namespace dos
