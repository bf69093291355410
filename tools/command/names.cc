#include "tools/command/names.h"

#include "dos/dos_rules.h"

namespace command {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trim_blanks(std::string_view text) {
  text = skip_blanks(text);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string upper_ascii(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (dos::is_lead_byte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      result += c;
      result += text[++i];
      continue;
    }
    result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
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
