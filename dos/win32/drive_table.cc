#include "dos/win32/drive_table.h"

#include <map>

#include "dos/dos_rules.h"

namespace dos::win32 {
namespace {

bool is_drive_path(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && upper_ascii(path[0]) >= 'A' &&
         upper_ascii(path[0]) <= 'Z';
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
  std::map<char, std::string> table =
      parse_drive_entries(value.value_or(""), [](std::string_view entry) -> std::optional<std::string> {
        std::string dir = normal_host_path(entry);
        if (!is_drive_path(dir) || dir.size() < 3 || dir[2] != '\\') return std::nullopt;
        while (dir.size() > 2 && ends_in_backslash(dir)) dir.pop_back();
        dir[0] = upper_ascii(dir[0]);
        return dir;
      });
  // Every real drive that the value leaves free stays itself.
  for (char letter : real_letters) table.try_emplace(letter, std::string{letter, ':'});
  std::vector<DriveMapping> drives;
  for (const auto& [letter, dir] : table) drives.push_back({letter, dir});
  return drives;
}

std::optional<HostLocation> locate_host_path(const std::vector<DriveMapping>& drives,
                                             std::string_view host_path) {
  std::string path = normal_host_path(host_path);
  while (path.size() > 2 && ends_in_backslash(path)) path.pop_back();
  return locate_in_drives(drives, path, '\\', true);
}

}  // namespace dos::win32
