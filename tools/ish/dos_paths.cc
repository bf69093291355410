/*
 * Splits and joins paths on one forward scan that steps over whole characters.
 */
#include "tools/ish/dos_paths.h"

#include "dos/dos_rules.h"

namespace ish {
namespace {

bool is_path_separator(char c) { return c == '\\' || c == ':' || c == '/'; }

}  // namespace

size_t name_start(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); i += dos::char_length(path, i)) {
    if (is_path_separator(path[i])) start = i + 1;
  }
  return start;
}

std::string join_path(const std::string& dir, const std::string& name) {
  // For "A:" the name starts at 2, the full length, so no backslash is added; for "C:\TMP" it
  // starts at 3 of 6, so one is.
  if (dir.empty() || name_start(dir) == dir.size()) return dir + name;
  return dir + "\\" + name;
}

std::string base_name(const std::string& path) { return path.substr(name_start(path)); }

}  // namespace ish
