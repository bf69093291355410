#include "tools/lha/member_name.h"

#include <vector>

#include "dos/dos_rules.h"
#include "readings/name_in_code_page.h"

namespace lzh {
namespace {

bool is_trail_byte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Length of the character at `at`: 2 for a Shift-JIS double-byte character,
// whose second byte may look like '\' or '|' without being one.
size_t char_length(std::string_view s, size_t at) {
  if (at + 1 < s.size() && dos::is_lead_byte(static_cast<unsigned char>(s[at])) &&
      is_trail_byte(static_cast<unsigned char>(s[at + 1]))) {
    return 2;
  }
  return 1;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The parts of a name split at single-byte separators.
std::vector<std::string> split_parts(std::string_view s, bool split) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < s.size();) {
    size_t len = char_length(s, i);
    if (split && len == 1 && is_separator(s[i])) {
      parts.emplace_back();
    } else {
      parts.back().append(s.substr(i, len));
    }
    i += len;
  }
  return parts;
}

std::string bad_character(std::string_view name) {
  static constexpr std::string_view kForbidden = "<>|\"*?/\\:";
  for (size_t i = 0; i < name.size();) {
    size_t len = char_length(name, i);
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (len == 1 && (c < 0x20 || c == 0x7F)) return "control byte in the name";
    if (len == 1 && kForbidden.find(static_cast<char>(c)) != std::string_view::npos) {
      return c == ':' ? "drive or ':' in the name" : "character DOS names cannot hold";
    }
    i += len;
  }
  return {};
}

bool has_parent_part(std::string_view directory) {
  size_t start = 0;
  for (size_t i = 0; i <= directory.size(); ++i) {
    if (i == directory.size() || static_cast<unsigned char>(directory[i]) == 0xFF) {
      if (directory.substr(start, i - start) == "..") return true;
      start = i + 1;
    }
  }
  return false;
}

}  // namespace

NameCheck plain_member_name(std::string_view stored_name, bool name_from_extension,
                            std::string_view directory) {
  // Only the last part is ever written, into the destination: a leading
  // separator leads nowhere else, while a drive or ".." would.
  if (stored_name.size() >= 2 && stored_name[1] == ':') return {{}, "drive in the name"};
  if (has_parent_part(directory)) return {{}, "'..' in the directory"};
  std::vector<std::string> parts = split_parts(stored_name, !name_from_extension);
  for (const std::string& part : parts) {
    if (part == "..") return {{}, "'..' in the name"};
  }
  // An archive made where names were kept byte for byte (or by an archiver
  // on a UTF-8 host) holds UTF-8 names: read as ISH.COM and the front end
  // read a posting's name, before the checks (U+00A5 is 5C in code page 932).
  const std::string name = ish::readings::name_in_code_page(parts.back());
  if (name.empty() || name == ".") return {{}, "no file name"};
  std::string bad = bad_character(name);
  if (!bad.empty()) return {{}, bad};
  return {name, {}};
}

}  // namespace lzh
