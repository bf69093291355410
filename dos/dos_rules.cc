#include "dos/dos_rules.h"

#include <algorithm>

namespace dos {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// One character of a pattern against one of a name: ASCII letters case-blind,
// double-byte characters byte for byte.
bool same_char(std::string_view a, size_t a_len, std::string_view b, size_t b_len) {
  if (a_len != b_len) return false;
  if (a_len == 2) return a[0] == b[0] && a[1] == b[1];
  return upper_ascii(a[0]) == upper_ascii(b[0]);
}

// The part before and after the last dot. A name without a dot has an empty
// extension; ".profile" has an empty main part, so only "*.*"-like patterns
// (or ones naming the extension) find such host names.
struct NameParts {
  std::string_view main;
  std::string_view extension;
};

NameParts split_at_last_dot(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

bool match_part(std::string_view pattern, std::string_view text) {
  size_t p = 0;
  size_t t = 0;
  while (p < pattern.size()) {
    if (pattern[p] == '*') return true;
    if (pattern[p] == '?') {
      // At the end of the text '?' matches nothing: "FOO?" finds "FOO".
      if (t < text.size()) t += char_length(text, t);
      ++p;
      continue;
    }
    if (t >= text.size()) return false;
    size_t p_len = char_length(pattern, p);
    size_t t_len = char_length(text, t);
    if (!same_char(pattern.substr(p), p_len, text.substr(t), t_len)) return false;
    p += p_len;
    t += t_len;
  }
  return t == text.size();
}

// Components of a path, split at '\' and '/' that are not the second byte of
// a double-byte character (0x5C is a valid second byte, as in "ソ").
std::vector<std::string_view> split_components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  size_t i = 0;
  while (i < path.size()) {
    if (is_separator(path[i])) {
      parts.push_back(path.substr(start, i - start));
      start = ++i;
      continue;
    }
    i += char_length(path, i);
  }
  parts.push_back(path.substr(start));
  return parts;
}

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The argument of "cd"/"chdir" when `text` starts with either word, else
// nullopt. As in COMMAND.COM the word may be followed directly by '\', '/'
// or '.' ("cd\FILES", "cd..").
std::optional<std::string_view> directory_argument(std::string_view text) {
  for (std::string_view word : {std::string_view("CHDIR"), std::string_view("CD")}) {
    if (text.size() < word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < word.size(); ++i) same = same && upper_ascii(text[i]) == word[i];
    if (!same) continue;
    std::string_view rest = text.substr(word.size());
    if (rest.empty() || is_blank(rest[0]) || is_separator(rest[0]) || rest[0] == '.') {
      return trim_blanks(rest);
    }
  }
  return std::nullopt;
}

}  // namespace

// A list that names a drive ("C:\BIN") is a DOS or Windows one, where ':'
// belongs to the drive and ';' separates; a POSIX list never names one.
std::vector<std::string> split_search_path(std::string_view path) {
  bool drive_list = path.find(';') != std::string_view::npos ||
                    (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/') &&
                     upper_ascii(path[0]) >= 'A' && upper_ascii(path[0]) <= 'Z');
  char separator = drive_list ? ';' : ':';
  std::vector<std::string> dirs;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(separator, start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) dirs.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return dirs;
}

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trim_blanks(std::string_view text) {
  text = skip_blanks(text);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  NameParts p = split_at_last_dot(pattern);
  NameParts n = split_at_last_dot(name);
  // A pattern without a dot has an empty extension part, so it finds only
  // names without an extension, as DOS fills the extension with blanks.
  return match_part(p.main, n.main) && match_part(p.extension, n.extension);
}

bool has_wildcards(std::string_view component) {
  // '*' and '?' are below 0x40, so they are never the second byte of a
  // double-byte character.
  return component.find_first_of("*?") != std::string_view::npos;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;
  while (i < a.size()) {
    size_t a_len = char_length(a, i);
    if (a_len != char_length(b, i)) return false;
    if (!same_char(a.substr(i), a_len, b.substr(i), a_len)) return false;
    i += a_len;
  }
  return true;
}

std::optional<std::string> pick_component(std::string_view component,
                                          const std::vector<std::string>& names) {
  const std::string* best = nullptr;
  for (const std::string& name : names) {
    if (name == component) return name;
    if (same_name_ignoring_case(component, name) && (best == nullptr || name < *best)) {
      best = &name;
    }
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

std::optional<ResolvedPath> resolve_path(std::string_view path, char current_drive,
                                         const std::vector<std::vector<std::string>>& current_dirs,
                                         std::string_view drives) {
  if (path.empty()) return std::nullopt;
  ResolvedPath resolved;
  resolved.drive = upper_ascii(current_drive);
  if (path.size() >= 2 && path[1] == ':' && is_drive_letter(path[0])) {
    resolved.drive = upper_ascii(path[0]);
    path.remove_prefix(2);
  }
  if (drives.find(resolved.drive) == std::string_view::npos) return std::nullopt;
  size_t index = static_cast<size_t>(resolved.drive - 'A');
  if (!(!path.empty() && is_separator(path[0])) && index < current_dirs.size()) {
    resolved.components = current_dirs[index];
  }
  for (std::string_view part : split_components(path)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!resolved.components.empty()) resolved.components.pop_back();
      continue;
    }
    resolved.components.emplace_back(part);
  }
  return resolved;
}

std::string format_path(const ResolvedPath& path) {
  std::string text{path.drive, ':'};
  if (path.components.empty()) return text + '\\';
  for (const std::string& component : path.components) {
    text += '\\';
    text += component;
  }
  return text;
}

DirectoryChange parse_directory_change(std::string_view command) {
  DirectoryChange change;
  std::string_view text = trim_blanks(command);
  if (text.size() == 2 && text[1] == ':' && is_drive_letter(text[0])) {
    change.kind = DirectoryChange::Kind::kDrive;
    change.drive = upper_ascii(text[0]);
    return change;
  }
  std::optional<std::string_view> argument = directory_argument(text);
  // "cd" alone and "cd D:" only print a current directory.
  if (!argument || argument->empty()) return change;
  if (argument->size() == 2 && (*argument)[1] == ':' && is_drive_letter((*argument)[0])) {
    return change;
  }
  change.kind = DirectoryChange::Kind::kChangeDirectory;
  change.directory = std::string(*argument);
  return change;
}

std::vector<TailWord> split_command_tail(std::string_view tail) {
  std::vector<TailWord> words;
  TailWord word;
  bool in_word = false;
  bool in_quotes = false;
  for (char c : tail) {
    // '"', blank and tab are below 0x40, never the second byte of a
    // double-byte character, so bytes can be taken one at a time.
    if (c == '"') {
      in_quotes = !in_quotes;
      in_word = true;
      word.quoted = true;
      continue;
    }
    if (is_blank(c) && !in_quotes) {
      if (in_word) words.push_back(std::move(word));
      word = TailWord{};
      in_word = false;
      continue;
    }
    word.text += c;
    in_word = true;
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

namespace {

bool ends_redirected_name(char c) { return is_blank(c) || c == '<' || c == '>' || c == '|'; }

// The file name starting at `i` (after any blanks); quotes group and go.
std::string take_redirected_name(std::string_view text, size_t& i) {
  while (i < text.size() && is_blank(text[i])) ++i;
  std::string name;
  bool in_quotes = false;
  while (i < text.size() && (in_quotes || !ends_redirected_name(text[i]))) {
    if (text[i] == '"') {
      in_quotes = !in_quotes;
      ++i;
      continue;
    }
    // '|' (0x7C) can be the second byte of a double-byte character.
    size_t length = char_length(text, i);
    name += text.substr(i, length);
    i += length;
  }
  return name;
}

}  // namespace

RedirectedCommand split_redirection(std::string_view text) {
  RedirectedCommand result;
  bool in_quotes = false;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"') in_quotes = !in_quotes;
    if (in_quotes || (c != '<' && c != '>')) {
      result.command += c;
      ++i;
      continue;
    }
    bool output = c == '>';
    bool append = output && i + 1 < text.size() && text[i + 1] == '>';
    i += append ? 2 : 1;
    std::string name = take_redirected_name(text, i);
    if (name.empty()) result.missing_name = true;
    if (output) {
      result.output_path = std::move(name);
      result.append_output = append;
    } else {
      result.input_path = std::move(name);
    }
  }
  return result;
}

namespace {

bool is_drive_prefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && upper_ascii(path[0]) >= 'A' && upper_ascii(path[0]) <= 'Z';
}

}  // namespace

std::optional<ResolvedPath> resolve_on_layer(std::string_view path, char current_drive, bool current_known,
                                             const std::vector<std::vector<std::string>>& current_dirs,
                                             std::string_view drives) {
  bool on_current = !is_drive_prefix(path) || upper_ascii(path[0]) == current_drive;
  std::string_view rest = is_drive_prefix(path) ? path.substr(2) : path;
  bool relative = rest.empty() || (rest[0] != '\\' && rest[0] != '/');
  if (on_current && relative && !current_known && !path.empty()) return std::nullopt;
  return resolve_path(path, current_drive, current_dirs, drives);
}

}  // namespace dos
