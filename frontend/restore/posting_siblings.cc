#include "frontend/restore/posting_siblings.h"

#include <algorithm>

#include "common/sjis.h"
#include "frontend/create/volume_extension.h"

namespace frontend {
namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool same_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// Where the name after the last separator starts; a 0x5C second byte is no
// separator.
size_t name_start(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (common::is_lead_byte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
  }
  return start;
}

}  // namespace

std::optional<int> posting_volume(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view ext = name.substr(dot);
  if (same_nocase(ext, ".ISH")) return 0;
  if (ext.size() != 4 || upper(ext[1]) != 'I') return std::nullopt;
  for (int16_t n = 1; n <= kLastVolumeWithExtension; ++n)
    if (same_nocase(ext, *volume_extension(n))) return n;
  return std::nullopt;
}

std::string posting_key(std::string_view path) {
  const size_t start = name_start(path);
  const std::string_view name = path.substr(start);
  if (!posting_volume(name)) return {};
  std::string key(path.substr(0, start + name.rfind('.')));
  for (char& c : key) c = upper(c);
  return key;
}

std::vector<std::string> posting_siblings(dos::DosServices& dos, const std::string& path) {
  const size_t start = name_start(path);
  const std::string dir = path.substr(0, start);
  const std::string name = path.substr(start);
  const size_t dot = name.rfind('.');
  const std::string main = dot == std::string::npos ? name : name.substr(0, dot);
  std::vector<std::pair<int, std::string>> found;
  for (const dos::FoundEntry& e : dos.find(dir + main + ".*", 0)) {
    const size_t e_dot = e.name.rfind('.');
    if (e_dot == std::string::npos || !same_nocase(std::string_view(e.name).substr(0, e_dot), main)) continue;
    if (same_nocase(e.name, name)) continue;
    std::optional<int> order = posting_volume(e.name);
    if (!order || dos.entry_kind(dir + e.name) != dos::EntryKind::kFile) continue;
    found.emplace_back(*order, dir + e.name);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> files;
  for (auto& [order, file] : found) files.push_back(std::move(file));
  return files;
}

}  // namespace frontend
