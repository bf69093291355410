/*
 * Finds the files that make up one posting and puts them in order. posting_files splits the path
 * with name_start, searches the directory for the same main name with any extension, and keeps the
 * ordinary files to which volume_order gives a number, which is then the sort key. No volumes
 * beside the path means an empty list.
 */
#include "common/posting_volumes.h"

#include <algorithm>

#include "common/sjis.h"
#include "dos/dos_rules.h"

namespace common {
namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }


// The last dot of a name that is no second byte (names are 8.3 here: a
// dot is never a second byte of code page 932).
size_t extension_dot(std::string_view name) { return name.rfind('.'); }

}  // namespace

size_t name_start(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    // A second byte is skipped together with its lead byte, so the 0x5C inside ソ does not move
    // start.
    if (is_lead_byte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
  }
  return start;
}

std::optional<int> volume_order(std::string_view name) {
  const size_t dot = extension_dot(name);
  // Exactly three characters must follow the dot, which is what makes ext[0] to ext[2] readable
  // below.
  if (dot == std::string_view::npos || name.size() - dot != 4) return std::nullopt;
  const std::string_view ext = name.substr(dot + 1);
  if (dos::same_name_ignoring_case(ext, "ISH")) return 0;
  if (upper(ext[0]) != 'I') return std::nullopt;
  const char a = ext[1], b = ext[2];
  if (b < '0' || b > '9') return std::nullopt;
  if (a >= '0' && a <= '9') {
    const int n = (a - '0') * 10 + (b - '0');
    // I00 would give 0, the place of .ISH, and is refused.
    return n >= 1 ? std::optional<int>(n) : std::nullopt;
  }
  const char tens = static_cast<char>(upper(a) - 'A');
  if (tens < 0 || tens > 15) return std::nullopt;
  // "IO9" gives 100 + 14 * 10 + 9 = 249; "IP1" gives 251 and is over the limit.
  const int n = 100 + tens * 10 + (b - '0');
  return n <= 250 ? std::optional<int>(n) : std::nullopt;
}

std::vector<std::string> posting_files(dos::DosServices& dos, const std::string& path) {
  const size_t start = name_start(path);
  const std::string dir = path.substr(0, start);
  const std::string name = path.substr(start);
  const size_t dot = extension_dot(name);
  const std::string main = dot == std::string::npos ? name : name.substr(0, dot);
  std::vector<std::pair<int, std::string>> found;
  for (const dos::FoundEntry& e : dos.find(dir + main + ".*", 0)) {
    const size_t e_dot = extension_dot(e.name);
    // A '?' or '*' in main would widen the search, so each name found is compared with main
    // itself.
    if (e_dot == std::string::npos || !dos::same_name_ignoring_case(std::string_view(e.name).substr(0, e_dot), main)) continue;
    std::optional<int> order = volume_order(e.name);
    if (!order) continue;
    const std::string full = dir + e.name;
    if (dos.entry_kind(full) != dos::EntryKind::kFile) continue;
    found.emplace_back(*order, full);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> files;
  for (auto& [order, file] : found) files.push_back(std::move(file));
  return files;
}

}  // namespace common
