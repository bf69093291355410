// The few interpreter commands that MemoryDos performs itself when a test has
// registered no effect for them, and the helpers that name a program.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dos {
class MemoryDos;
}

namespace dos::memory {

/// The first word of a command text without drive, directory and extension,
/// ASCII letters upper-cased: "C:\TOOLS\ish.com /S" gives "ISH".
std::string program_word(std::string_view text);
/// The extension of a path's last component, upper-cased ("" without one).
std::string program_extension(std::string_view path);

/// ECHO with redirection: "text\r\n" into the file (created or appended), or
/// "text\n" on the console output; "ECHO" alone gives "ECHO is on". Status 0,
/// or 1 when the file cannot be opened.
int run_echo(MemoryDos& dos, std::string_view text);
/// COPY source target, byte for byte; the target may be a directory. Status
/// 1 and "File not found" when the source is missing.
int run_copy(MemoryDos& dos, std::string_view text);

/// The DOS form of a host path under the drive with the longest host
/// directory holding it, or nullopt (errno ENOENT).
std::optional<std::string> dos_path_under(const std::map<char, std::string>& host_dirs,
                                          std::string_view host_path);

}  // namespace dos::memory
