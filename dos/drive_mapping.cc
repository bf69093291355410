/*
 * Works on drive tables passed in by the caller: it finds a letter, lists the letters, builds a
 * letter-to-folder table from text and turns a host path back into a drive and components. The
 * functions share no state. Parsing leaves the judgement of each folder to the caller's callback,
 * while the reverse search takes the longest matching folder, so the table's order decides only
 * between folders of equal length.
 */
#include "dos/drive_mapping.h"

#include "dos/dos_rules.h"

namespace dos {

// The pointer leads into the caller's vector and ends with it or with a reallocation.
const DriveMapping* find_drive(const std::vector<DriveMapping>& drives, char letter) {
  letter = upper_ascii(letter);
  for (const DriveMapping& drive : drives) {
    if (drive.letter == letter) return &drive;
  }
  return nullptr;
}

std::string drive_letters(const std::vector<DriveMapping>& drives) {
  std::string letters;
  for (const DriveMapping& drive : drives) letters += drive.letter;
  return letters;
}

std::map<char, std::string> parse_drive_entries(
    std::string_view value, const std::function<std::optional<std::string>(std::string_view)>& host_folder) {
  std::map<char, std::string> table;
  while (!value.empty()) {
    size_t end = value.find(';');
    std::string_view entry = value.substr(0, end);
    // The npos test ends the loop: npos + 1 wraps to 0, which would yield the same text again.
    value = end == std::string_view::npos ? std::string_view{} : value.substr(end + 1);
    if (entry.size() < 2 || entry[1] != '=') continue;
    char letter = upper_ascii(entry[0]);
    if (letter < 'A' || letter > 'Z') continue;
    if (std::optional<std::string> folder = host_folder(entry.substr(2))) table[letter] = std::move(*folder);
  }
  return table;
}

std::optional<HostLocation> locate_in_drives(const std::vector<DriveMapping>& drives, std::string_view host_path,
                                             char separator, bool ignore_case) {
  const DriveMapping* best = nullptr;
  for (const DriveMapping& drive : drives) {
    std::string_view dir = drive.host_dir;
    if (host_path.size() < dir.size()) continue;
    std::string_view start = host_path.substr(0, dir.size());
    bool prefix = ignore_case ? same_name_ignoring_case(start, dir) : start == dir;
    // With folder "/srv/in", "/srv/in2" is refused because '2' follows the prefix.
    bool at_boundary = host_path.size() == dir.size() || host_path[dir.size()] == separator ||
                       (!dir.empty() && dir.back() == separator);
    if (prefix && at_boundary && (best == nullptr || dir.size() > best->host_dir.size())) best = &drive;
  }
  if (best == nullptr) return std::nullopt;
  HostLocation location{best->letter, {}};
  std::string_view rest = host_path.substr(best->host_dir.size());
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = start;
    while (end < rest.size() && rest[end] != separator) end += char_length(rest, end);
    // Doubled separators give end == start, hence no component.
    if (end > start) location.components.emplace_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return location;
}

}  // namespace dos
