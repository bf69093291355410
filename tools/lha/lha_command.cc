/*
 * Turns an LHA argument list into a command letter, a names-only flag and a list of names, checks
 * the number of names, and hands over to the add, extract or list routine, whose return value
 * becomes the exit status. A command line that fails either check gets the usage text and
 * kInputUnusable. The helpers after the anonymous namespace work on paths, prefix messages with
 * "LHA: ", and open archives. Opening turns special files away first and then lists the members,
 * so a caller gets either a listed archive or nothing, with the reason already printed.
 */
#include "tools/lha/lha_command.h"

#include <cerrno>
#include <new>

#include "dos/dos_rules.h"
#include "tools/lha/command_parts.h"

namespace lzh {
namespace {

constexpr std::string_view kUsage =
    "usage: LHA a [--2] ARCHIVE FILE...\n"
    "       LHA e [--2] ARCHIVE [DESTDIR\\]\n"
    "       LHA l -n1 ARCHIVE [PATTERN...]";

// Folds only `arg` to lower case, and only in ASCII, so `name` must be given in lower case: "-N1"
// matches "-n1".
bool is_switch(std::string_view arg, std::string_view name) {
  if (arg.size() != name.size()) return false;
  for (size_t i = 0; i < arg.size(); ++i) {
    char c = arg[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != name[i]) return false;
  }
  return true;
}

// False with a message for an unknown command or switch.
bool parse_command_line(dos::DosServices& dos, const std::vector<std::string>& arguments,
                        CommandLine& line) {
  if (arguments.empty()) return false;
  if (is_switch(arguments[0], "a") || is_switch(arguments[0], "e") || is_switch(arguments[0], "l")) {
    // Bit 0x20 makes an ASCII letter lower case: 'E' (0x45) becomes 'e' (0x65). Only a, e and l in
    // either case get here.
    line.command = static_cast<char>(arguments[0][0] | 0x20);
  } else {
    report(dos, "unknown command: " + arguments[0]);
    return false;
  }
  size_t i = 1;
  for (; i < arguments.size() && !arguments[i].empty() && arguments[i][0] == '-'; ++i) {
    // Stepped over before leaving the loop, so that `i` stands at the first name even where that
    // begins with '-'.
    if (arguments[i] == "--2") {
      ++i;
      break;
    }
    if (line.command == 'l' && is_switch(arguments[i], "-n1")) {
      line.names_only = true;
      continue;
    }
    report(dos, "unknown switch: " + arguments[i]);
    return false;
  }
  line.names.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  return true;
}

}  // namespace

// The second byte of a double-byte character can equal '\\' (0x95 0x5C), so it is skipped with its
// lead byte. "C:\OUT\A.TXT" gives 7; a path without a separator gives 0.
size_t last_component_start(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (dos::is_lead_byte(c) && i + 1 < path.size()) {
      ++i;
    } else if (c == '\\' || c == '/' || c == ':') {
      start = i + 1;
    }
  }
  return start;
}

void report(dos::DosServices& dos, std::string_view text) {
  dos.console_error("LHA: " + std::string(text) + "\n");
}

bool refuse_special(dos::DosServices& dos, const std::string& path) {
  if (dos.entry_kind(path) != dos::EntryKind::kSpecial) return true;
  report(dos, path + ": not an ordinary file (a device, FIFO or socket), not read");
  return false;
}

std::optional<OpenArchive> open_archive(dos::DosServices& dos, const std::string& archive_path) {
  if (!refuse_special(dos, archive_path)) return std::nullopt;
  OpenArchive archive;
  archive.file = dos.open(archive_path, dos::Mode::kReadBinary);
  if (!archive.file) {
    report(dos, archive_path + ": " + dos.last_error_text());
    return std::nullopt;
  }
  archive.bytes = std::make_unique<FileBytes>(*archive.file);
  archive.listing = list_archive(*archive.bytes);
  switch (archive.listing.end) {
    case ArchiveEnd::kNotArchive:
      report(dos, archive_path + ": not an LZH archive");
      return std::nullopt;
    case ArchiveEnd::kUnreadable:
      archive.bytes->failed();
      report(dos, archive_path + ": " + dos.last_error_text());
      return std::nullopt;
    // Any other end, a clean one or not, is left in listing.end for the caller to judge.
    default:
      return archive;
  }
}

int run_lha(dos::DosServices& dos, const std::vector<std::string>& arguments, const OutputSink& output) {
  CommandLine line;
  if (!parse_command_line(dos, arguments, line)) {
    dos.console_error(std::string(kUsage) + "\n");
    return kInputUnusable;
  }
  // The archive counts as a name: `a` needs a file besides it, `e` takes one destination at most,
  // `l` any number of patterns.
  const size_t least_names = line.command == 'a' ? 2 : 1;
  const size_t most_names = line.command == 'e' ? 2 : SIZE_MAX;
  if (line.names.size() < least_names || line.names.size() > most_names) {
    dos.console_error(std::string(kUsage) + "\n");
    return kInputUnusable;
  }
  try {
    switch (line.command) {
      case 'a':
        return add_files(dos, line);
      case 'e':
        return extract_members(dos, line);
      default:
        return list_names(dos, line, output);
    }
  } catch (const std::bad_alloc&) {
    // Unfinished files went with the unwinding; what was put in place
    // before is whole.
    report(dos, "out of memory, stopped");
    return kInputUnusable;
  }
}

}  // namespace lzh
