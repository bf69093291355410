// Pieces shared by LHA.EXE's commands (internal to the program's driver).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "tools/lha/archive_reader.h"
#include "tools/lha/lha_command.h"

namespace lzh {

/// The command line after the command letter and its switches.
struct CommandLine {
  char command = 0;                // 'a', 'e' or 'l'
  bool names_only = false;         // -n1
  std::vector<std::string> names;  // ARCHIVE first
};

/// Offset of the last path component (after the last '\', '/' or drive
/// colon outside Shift-JIS double-byte characters).
size_t last_component_start(std::string_view path);

/// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::string> read_whole_file(dos::DosServices& dos, std::string_view path);

/// A name in `folder` (a path prefix ending in '\' or ':' or empty) that no
/// entry has, for output that is renamed into place once complete.
std::optional<std::string> unused_temporary_name(dos::DosServices& dos, std::string_view folder,
                                                 std::string_view extension);

/// "LHA: " + text + "\n" on the error stream.
void report(dos::DosServices& dos, std::string_view text);

/// The bytes of the archive the command names, or nullopt after reporting
/// why it cannot be read.
std::optional<std::string> read_archive(dos::DosServices& dos, const std::string& archive_path);

/// The members of `archive`, or nullopt after reporting that it is not an
/// LZH archive. A truncated or damaged end is left to the command.
std::optional<ArchiveListing> archive_members(dos::DosServices& dos, const std::string& archive_path,
                                              std::string_view archive);

int add_files(dos::DosServices& dos, const CommandLine& line);
int extract_members(dos::DosServices& dos, const CommandLine& line);
int list_names(dos::DosServices& dos, const CommandLine& line, const OutputSink& output);

}  // namespace lzh
