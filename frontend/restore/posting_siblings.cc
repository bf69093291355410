/*
 * Groups the files of one posting by main name and volume extension, leaving the volume order and
 * the directory search to the common functions.
 */
#include "frontend/restore/posting_siblings.h"

#include "common/posting_volumes.h"
#include "dos/dos_rules.h"

namespace frontend {
namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

std::optional<int> posting_volume(std::string_view name) { return common::volume_order(name); }

std::string posting_key(std::string_view path) {
  const size_t start = common::name_start(path);
  const std::string_view name = path.substr(start);
  // Must come before the rfind below, which relies on the name having an extension.
  if (!posting_volume(name)) return {};
  std::string key(path.substr(0, start + name.rfind('.')));
  for (char& c : key) c = upper(c);
  return key;
}

std::vector<std::string> posting_siblings(dos::DosServices& dos, const std::string& path) {
  const std::string name = path.substr(common::name_start(path));
  std::vector<std::string> files;
  for (std::string& file : common::posting_files(dos, path)) {
    // Only the name parts are compared, so the directory may be spelt differently in the two
    // paths.
    if (!dos::same_name_ignoring_case(std::string_view(file).substr(common::name_start(file)), name)) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace frontend
