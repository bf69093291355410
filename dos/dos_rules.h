// DOS rules that are pure computation, shared by the host layer and the
// in-memory test layer so that the two cannot drift apart.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace dos {

/// True for a Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC).
constexpr bool is_lead_byte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

/// Modes whose line ends are CR LF on disk.
inline bool is_text_mode(Mode mode) {
  return mode == Mode::kReadText || mode == Mode::kWriteText || mode == Mode::kAppendText ||
         mode == Mode::kCreateNewText;
}

inline bool is_create_new_mode(Mode mode) {
  return mode == Mode::kCreateNewText || mode == Mode::kCreateNewBinary;
}

/// `bytes` with each '\n' as CR LF, as DOS writes text to a file or the console.
inline std::string with_crlf(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16 + 8);
  for (char c : bytes) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

/// Bytes of the character starting at text[i]: two for a lead byte that has
/// a byte after it, else one.
inline size_t char_length(std::string_view text, size_t i) {
  return (is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

/// True when the text's last character is a backslash: a 0x5C that is the
/// second byte of a double-byte character (ソ, 表) is none.
inline bool ends_in_backslash(std::string_view text) {
  size_t i = 0;
  size_t last = 0;
  while (i < text.size()) {
    last = i;
    i += char_length(text, i);
  }
  return !text.empty() && last == text.size() - 1 && text[last] == '\\';
}

/// 'a'-'z' upper-cased; every other byte as it is.
constexpr char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

/// A blank or a tab: what separates words on a DOS command line.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

/// The text without leading, or leading and trailing, blanks and tabs.
std::string_view skip_blanks(std::string_view text);
std::string_view trim_blanks(std::string_view text);

/// DOS wildcard match of one name against a pattern of one component: both
/// are split at their last dot; '*' matches the rest of its part, '?' one
/// character or none at the end of a part; a pattern without a dot matches
/// only names without an extension; ASCII letters match in any case.
bool wildcard_match(std::string_view pattern, std::string_view name);
bool has_wildcards(std::string_view component);

/// Equal but for the case of ASCII letters; Shift-JIS double-byte
/// characters are compared as they are.
bool same_name_ignoring_case(std::string_view a, std::string_view b);

/// The host entry a component names: the exact name when present, else the
/// first case-insensitive match in byte order, else nullopt.
/// names: the entries of the directory, in any order.
std::optional<std::string> pick_component(std::string_view component,
                                          const std::vector<std::string>& names);

/// The host folders of a PATH value, in order: ':' separates a POSIX list,
/// ';' a Windows one (a value holding ';' or beginning with a drive such as
/// "C:\"), and empty entries (the current directory, which callers search
/// first anyway) go.
std::vector<std::string> split_search_path(std::string_view path);

/// A DOS path resolved against the current drive and directories.
struct ResolvedPath {
  char drive = 'C';                     // upper case
  std::vector<std::string> components;  // from the drive root; '.' and '..' gone
};

/// Resolves `path` ('\' and '/' separate; "X:" selects a drive; '..' at the
/// root stays there). current_dirs[letter - 'A'] holds each drive's current
/// directory as components. nullopt when the path is empty or the drive is
/// not in `drives` (upper-case letters).
std::optional<ResolvedPath> resolve_path(std::string_view path, char current_drive,
                                         const std::vector<std::vector<std::string>>& current_dirs,
                                         std::string_view drives);

/// resolve_path for a host layer: a relative path on the current drive is
/// refused (nullopt) while the current directory is unknown, as guessing
/// the root could write elsewhere.
std::optional<ResolvedPath> resolve_on_layer(std::string_view path, char current_drive, bool current_known,
                                             const std::vector<std::vector<std::string>>& current_dirs,
                                             std::string_view drives);

/// True for the writing modes (all but the two reading ones).
inline bool is_writing_mode(Mode mode) { return mode != Mode::kReadText && mode != Mode::kReadBinary; }

/// "C:\A\B" for a resolved path ("C:\" at the root).
std::string format_path(const ResolvedPath& path);

/// The longest current directory DOS hands out ("C:\" and all): a longer
/// one cannot be read (ENAMETOOLONG).
inline constexpr size_t kLongestCurrentDirectory = 255;

/// A command text that changes the current drive or directory, as both the
/// interpreter and run_command must understand it.
struct DirectoryChange {
  enum class Kind { kNone, kDrive, kChangeDirectory };
  Kind kind = Kind::kNone;
  char drive = 0;         // kDrive: the letter, upper case
  std::string directory;  // kChangeDirectory: the argument as written
};

/// Recognises "D:" (blanks around allowed) and "cd DIR" / "chdir DIR" /
/// "cd\DIR" in any case. A bare "cd" gives kNone (it only prints).
DirectoryChange parse_directory_change(std::string_view command);

/// Splits a DOS command tail into words as the DOS start-up does: blanks and
/// tabs separate, double quotes group and are removed. Each word tells
/// whether any of it was quoted (quoted words are not wildcard-expanded).
struct TailWord {
  std::string text;
  bool quoted = false;
};
std::vector<TailWord> split_command_tail(std::string_view tail);

/// A command text with its redirections taken out, as the interpreter does:
/// "> file" creates, ">> file" appends, "< file" reads, anywhere in the text,
/// the name with or without a blank before it; inside double quotes '<' and
/// '>' are ordinary. A later redirection of a stream overrides an earlier one.
struct RedirectedCommand {
  std::string command;      // the rest of the text, blanks kept as written
  std::string input_path;   // empty when not redirected
  std::string output_path;  // empty when not redirected
  bool append_output = false;
  bool missing_name = false;  // a '<' or '>' with no file name after it
};
RedirectedCommand split_redirection(std::string_view text);

}  // namespace dos
