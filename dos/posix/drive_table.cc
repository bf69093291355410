#include "dos/posix/drive_table.h"

#include <climits>
#include <cstdlib>
#include <map>

#include "dos/dos_rules.h"

namespace dos::posix {
namespace {

// Trailing slashes go, and an existing directory is taken in its canonical
// form: the host's current directory and /proc/self/exe come back canonical,
// and they must still meet the drive's directory as a prefix.
std::string normal_host_dir(std::string_view dir) {
  std::string text(dir);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // A directory that cannot be resolved, such as a missing one, keeps its text without the
  // trailing slashes.
  char resolved[PATH_MAX];
  if (realpath(text.c_str(), resolved) != nullptr) text = std::string(resolved);
  return text;
}

}  // namespace

std::vector<DriveMapping> parse_dos_drives(std::optional<std::string_view> value) {
  if (!value || value->empty()) return {{'C', "/"}, {'Z', "/"}};
  std::map<char, std::string> table = parse_drive_entries(*value, [](std::string_view dir) -> std::optional<std::string> {
    if (dir.empty() || dir[0] != '/') return std::nullopt;
    return normal_host_dir(dir);
  });
  table.try_emplace('Z', "/");
  std::vector<DriveMapping> drives;
  for (const auto& [letter, dir] : table) drives.push_back({letter, dir});
  return drives;
}

std::optional<HostLocation> locate_host_path(const std::vector<DriveMapping>& drives,
                                             std::string_view host_path) {
  return locate_in_drives(drives, host_path, '/', false);
}

}  // namespace dos::posix
