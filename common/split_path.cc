#include "common/split_path.h"

#include <algorithm>

#include "common/sjis.h"
#include "common/whole_characters.h"

namespace common {

namespace {

constexpr size_t kLookLimit = 80;
constexpr size_t kDriveKeep = 2;
constexpr size_t kDirectoryKeep = 65;
constexpr size_t kNameKeep = 8;
constexpr size_t kExtensionKeep = 4;

// A cut inside a character would leave half of it, which no host name can
// hold (a UTF-8 name cut in the middle of a character is invalid).
std::string cut(std::string_view text, size_t keep) {
  return std::string(text.substr(0, whole_characters_within(text, keep)));
}

// A backslash that is the second byte of a double-byte character (ソ, 表)
// is part of that character, not a separator.
bool is_separator(std::string_view w, size_t i) {
  return w[i] == '\\' && !is_second_byte_at(w, i);
}

// True when position i is the start of W, or just after a backslash or the
// drive colon.
bool after_boundary(std::string_view w, size_t i, bool has_colon) {
  if (i == 0) return true;
  return is_separator(w, i - 1) || (has_colon && i - 1 == 1);
}

// "." or ".." standing as a whole component: it belongs to the directory.
bool is_dot_directory(std::string_view w, size_t dot, bool has_colon) {
  if (after_boundary(w, dot, has_colon)) return true;
  return w[dot - 1] == '.' && after_boundary(w, dot - 1, has_colon);
}

}  // namespace

PathParts split_path(std::string_view path) {
  PathParts parts;
  size_t first = path.find_first_not_of(' ');
  if (first == std::string_view::npos) return parts;
  std::string_view w = path.substr(first, kLookLimit);
  bool has_colon = w.size() >= 2 && w[1] == ':';

  bool name_done = false;
  bool ext_taken = false;
  size_t end = w.size();  // the rest is w[0, end)
  std::string_view name, directory, extension;
  size_t start = 0;       // where the rest begins once the scan ends
  for (size_t i = end; i-- > 0;) {
    char c = w[i];
    if (has_colon && i == 1) {
      start = 2;
      break;
    }
    if (c == '.' && !name_done) {
      if (i + 1 == end && is_dot_directory(w, i, has_colon)) {
        name_done = true;
      } else if (!ext_taken) {
        extension = w.substr(i, end - i);
        ext_taken = true;
        end = i;
      }
    } else if (!name_done && is_separator(w, i)) {
      name = w.substr(i + 1, end - i - 1);
      end = i + 1;
      name_done = true;
    }
  }
  if (name_done) {
    directory = w.substr(start, end - start);
  } else {
    name = w.substr(start, end - start);
  }
  if (has_colon) parts.drive = cut(w, kDriveKeep);
  parts.directory = cut(directory, kDirectoryKeep);
  parts.name = cut(name, kNameKeep);
  parts.extension = cut(extension, kExtensionKeep);
  return parts;
}

PathParts split_file_path(std::string_view path) {
  size_t first = path.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  path.remove_prefix(first);
  size_t start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  size_t component = start;
  // One walk by characters, so that a second byte 0x5C is passed over.
  for (size_t i = start; i < path.size(); i += char_length(path, i)) {
    if (path[i] == '\\') component = i + 1;
  }
  PathParts parts = split_path(path.substr(component));
  if (start == 2) parts.drive = std::string(path.substr(0, 2));
  // A last component "." or ".." is itself directory.
  parts.directory = std::string(path.substr(start, component - start)) + parts.directory;
  return parts;
}

}  // namespace common
