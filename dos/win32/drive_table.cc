/*
 * Builds the table of drive letters with the host folders behind them, and finds the drive that
 * holds a given host path. Both jobs pass their paths through normal_host_path first, so that
 * folder and path can be compared byte by byte. Folders are kept without a trailing backslash,
 * "C:" for a whole drive, and the prefix test in locate_host_path relies on that.
 */
#include "dos/win32/drive_table.h"

#include <map>

#include "dos/dos_rules.h"

namespace dos::win32 {
namespace {

bool is_drive_path(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && upper_ascii(path[0]) >= 'A' &&
         upper_ascii(path[0]) <= 'Z';
}

bool same_ascii_case_blind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
  }
  return true;
}

std::vector<std::string> split_components(std::string_view rest) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = start;
    while (end < rest.size() && rest[end] != '\\') end += char_length(rest, end);
    // Empty parts are dropped: the rest "\A\B" begins with a backslash and still gives just A and
    // B.
    if (end > start) parts.emplace_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::string normal_host_path(std::string_view path) {
  std::string text;
  text.reserve(path.size());
  // Whether the last character written was a separator: its last byte may
  // be the 0x5C of a double-byte character instead.
  bool after_separator = false;
  for (size_t i = 0; i < path.size();) {
    size_t length = char_length(path, i);
    char c = path[i];
    if (length == 1 && (c == '/' || c == '\\')) {
      // A leading pair stays: it begins a network path.
      if (!after_separator || text.size() < 2) text += '\\';
      after_separator = true;
    } else {
      text.append(path.substr(i, length));
      after_separator = false;
    }
    i += length;
  }
  return text;
}

std::vector<DriveMapping> parse_dos_drives(std::optional<std::string_view> value,
                                           std::string_view real_letters) {
  std::map<char, std::string> table;
  // The real drives go in first, so an entry for the same letter replaces them.
  for (char letter : real_letters) table[letter] = std::string{letter, ':'};
  std::string_view text = value.value_or("");
  while (!text.empty()) {
    size_t end = text.find(';');
    std::string_view entry = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // The shortest entry that can count has five characters, such as "C=D:\".
    if (entry.size() < 5 || entry[1] != '=') continue;
    char letter = upper_ascii(entry[0]);
    std::string dir = normal_host_path(entry.substr(2));
    if (letter < 'A' || letter > 'Z' || !is_drive_path(dir) || dir.size() < 3 || dir[2] != '\\') {
      continue;
    }
    while (dir.size() > 2 && ends_in_backslash(dir)) dir.pop_back();
    dir[0] = upper_ascii(dir[0]);
    table[letter] = dir;
  }
  std::vector<DriveMapping> drives;
  for (const auto& [letter, dir] : table) drives.push_back({letter, dir});
  return drives;
}

std::optional<HostLocation> locate_host_path(const std::vector<DriveMapping>& drives,
                                             std::string_view host_path) {
  std::string path = normal_host_path(host_path);
  while (path.size() > 2 && ends_in_backslash(path)) path.pop_back();
  const DriveMapping* best = nullptr;
  for (const DriveMapping& drive : drives) {
    const std::string& dir = drive.host_dir;
    // With the folder C:\Temp, the path C:\Temp\a is under it but C:\Tempo is not: the prefix must
    // be followed by a backslash or the end.
    bool under = path.size() >= dir.size() &&
                 same_ascii_case_blind(std::string_view(path).substr(0, dir.size()), dir) &&
                 (path.size() == dir.size() || path[dir.size()] == '\\');
    // The strict comparison keeps the earlier drive when two letters share one folder.
    if (under && (best == nullptr || dir.size() > best->host_dir.size())) best = &drive;
  }
  if (best == nullptr) return std::nullopt;
  return HostLocation{best->letter, split_components(std::string_view(path).substr(best->host_dir.size()))};
}

}  // namespace dos::win32
