#include "tools/command/names.h"

namespace command {

std::string upper_ascii(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); i += dos::char_length(text, i)) {
    if (dos::char_length(text, i) == 2) {
      result.append(text.substr(i, 2));  // a second byte may be a letter
    } else {
      result += dos::upper_ascii(text[i]);
    }
  }
  return result;
}

size_t directory_length(std::string_view path) {
  size_t length = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (dos::is_lead_byte(static_cast<unsigned char>(path[i]))) {
      ++i;
    } else if (path[i] == '\\' || path[i] == '/' || (path[i] == ':' && i == 1)) {
      length = i + 1;
    }
  }
  return length;
}

std::string join_path(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // Asked of the whole text: a last byte 0x5C may be a second byte.
  if (!path.empty() && directory_length(directory) != directory.size()) path += '\\';
  path += name;
  return path;
}

}  // namespace command
