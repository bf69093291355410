#pragma once

#include <string_view>

#include "dos/dos_services.h"

namespace common {

/// A find-first with mask 0 matches: an ordinary file (wildcards allowed).
bool file_exists(dos::DosServices& dos, std::string_view path);
/// A find-first with mask 0x10 matches: a directory or an ordinary file.
bool dir_exists(dos::DosServices& dos, std::string_view path);
/// The path names a directory: its attributes have the directory bit.
bool is_directory(dos::DosServices& dos, std::string_view path);

}  // namespace common
