// Pieces shared by LHA.EXE's commands (internal to the program's driver).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "tools/lha/archive_reader.h"
#include "tools/lha/file_bytes.h"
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

/// "LHA: " + text + "\n" on the error stream.
void report(dos::DosServices& dos, std::string_view text);

/// True for an ordinary file; otherwise false after reporting that a
/// device, FIFO or socket is not read (reading one could wait for ever).
/// A missing path passes: opening it reports that.
bool refuse_special(dos::DosServices& dos, const std::string& path);

/// An archive opened for reading and listed.
struct OpenArchive {
  std::unique_ptr<dos::File> file;
  std::unique_ptr<FileBytes> bytes;
  ArchiveListing listing;
};

/// The archive the command names, open and listed, or nullopt after
/// reporting why it cannot be read or is not an LZH archive. A truncated or
/// damaged end is left to the command.
std::optional<OpenArchive> open_archive(dos::DosServices& dos, const std::string& archive_path);

int add_files(dos::DosServices& dos, const CommandLine& line);
int extract_members(dos::DosServices& dos, const CommandLine& line);
int list_names(dos::DosServices& dos, const CommandLine& line, const OutputSink& output);

}  // namespace lzh
