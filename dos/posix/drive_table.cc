/*
 * Builds the table from drive letters to host directories, and uses it in reverse to turn a host
 * path into a drive and components. The setting is a list of entries such as D=/data, separated by
 * semicolons. The reverse lookup compares plain text without asking the file system, so it relies
 * on the directories having been normalised when the table was built.
 */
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

std::vector<std::string> split_host(std::string_view rest) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t slash = rest.find('/', start);
    if (slash == std::string_view::npos) slash = rest.size();
    // Empty pieces are dropped, so "/a//b/" gives a and b, and "/" gives no components.
    if (slash > start) parts.emplace_back(rest.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

}  // namespace

std::vector<DriveMapping> parse_dos_drives(std::optional<std::string_view> value) {
  if (!value || value->empty()) return {{'C', "/"}, {'Z', "/"}};
  std::map<char, std::string> table;
  std::string_view text = *value;
  while (!text.empty()) {
    size_t end = text.find(';');
    std::string_view entry = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // The shortest valid entry is "C=/"; malformed ones are skipped and the rest still count.
    if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') continue;
    char letter = upper_ascii(entry[0]);
    if (letter < 'A' || letter > 'Z') continue;
    table[letter] = normal_host_dir(entry.substr(2));
  }
  // Z is added only if the setting did not map it; for other letters given twice, the last entry
  // wins.
  table.try_emplace('Z', "/");
  std::vector<DriveMapping> drives;
  for (const auto& [letter, dir] : table) drives.push_back({letter, dir});
  return drives;
}

std::optional<HostLocation> locate_host_path(const std::vector<DriveMapping>& drives,
                                             std::string_view host_path) {
  const DriveMapping* best = nullptr;
  for (const DriveMapping& drive : drives) {
    std::string_view dir = drive.host_dir;
    // The prefix must end at a slash or at the path's end, so /data2 is not under /data.
    bool under = dir == "/" ? host_path.substr(0, 1) == "/"
                            : host_path.substr(0, dir.size()) == dir &&
                                  (host_path.size() == dir.size() || host_path[dir.size()] == '/');
    // The deepest directory wins; on a tie the earlier drive stays, so with C and Z both on "/"
    // the answer is C.
    if (under && (best == nullptr || dir.size() > best->host_dir.size())) best = &drive;
  }
  if (best == nullptr) return std::nullopt;
  std::string_view rest = host_path.substr(best->host_dir == "/" ? 0 : best->host_dir.size());
  return HostLocation{best->letter, split_host(rest)};
}

}  // namespace dos::posix
