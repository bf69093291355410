#include "frontend/restore/ish_header.h"

#include "common/sjis.h"
#include "common/upper_sjis.h"
#include "readings/name_in_code_page.h"

namespace frontend {
namespace {

// A match at a second byte would be half of a Japanese character.
bool contains_sjis(std::string_view text, std::string_view needle) {
  size_t pos = text.find(needle);
  while (pos != std::string_view::npos) {
    if (!common::is_second_byte_at(text, pos)) return true;
    pos = text.find(needle, pos + 1);
  }
  return false;
}

constexpr size_t kUpperLimit = 255;

bool is_word_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Byte length of the character at text[i]: a lead byte takes the next byte
// with it, as upper_sjis and the byte classes do.
size_t char_length(std::string_view text, size_t i) {
  if (common::is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) return 2;
  return 1;
}

// The second word of text, or nullopt.
std::optional<std::string_view> second_word(std::string_view text) {
  int word = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_word_separator(text[i])) ++i;
    if (i >= text.size()) break;
    size_t start = i;
    while (i < text.size() && !is_word_separator(text[i])) i += char_length(text, i);
    if (++word == 2) return text.substr(start, i - start);
  }
  return std::nullopt;
}

constexpr std::string_view kOpening = "<<< ";
constexpr std::string_view kLinesClosing = " lines ] >>>";
constexpr std::string_view kUse = "use";
constexpr std::string_view kForMsDos = "for MS-DOS";
constexpr std::string_view kMac = "Mac";

// " lines ] >>>" as bytes, looked for at each ']' (rare in chat) rather
// than at each blank.
bool holds_lines_closing(std::string_view line) {
  constexpr size_t kBefore = kLinesClosing.find(']');
  for (size_t at = line.find(']', kBefore); at != std::string_view::npos; at = line.find(']', at + 1))
    if (line.substr(at - kBefore).starts_with(kLinesClosing)) return true;
  return false;
}

std::optional<int16_t> header_kind(std::string_view line) {
  // The words as bytes first: most lines of a chat that uses "<<< " as an
  // arrow are settled by a search for ']'.
  if (!holds_lines_closing(line)) return std::nullopt;
  if (!contains_sjis(line, kOpening) || !contains_sjis(line, kLinesClosing) || !contains_sjis(line, kUse)) {
    return std::nullopt;
  }
  if (contains_sjis(line, kForMsDos)) return kOsMsDos;
  if (contains_sjis(line, kMac)) return kOsMacintosh;
  return std::nullopt;
}

}  // namespace

std::optional<int16_t> is_ish_header(std::string_view line) { return header_kind(line); }

std::optional<std::string> take_restored_name(std::string_view header) {
  std::string_view rest = header;
  if (rest.empty() || rest.front() != '<') {
    // '<' is never a second byte, so the first one found is a character.
    size_t cut = rest.find('<');
    if (cut == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(cut + 1);
  }
  std::optional<std::string_view> word = second_word(rest);
  if (!word) return std::nullopt;
  // Upper-casing the word alone gives the same bytes as upper-casing the
  // whole line first, without cutting a long line before the name. A word
  // longer than upper_sjis takes is left as it is: it cannot fit a path and
  // is refused later, where a cut would have named another file.
  // Read as ISH.COM reads the header record, which holds the same name.
  std::string name = ish::readings::name_in_code_page(*word);
  if (name.size() <= kUpperLimit) common::upper_sjis(name);
  return name;
}

NameFault check_plain_name(std::string_view name) {
  if (name == "." || name == "..") return NameFault::kDotName;
  if (name.size() >= 2 && name[1] == ':') return NameFault::kDrive;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (common::is_lead_byte(c)) {
      // The interpreter splits command texts byte by byte: a lead byte that
      // swallowed a '>' or a blank when the word was taken would let that
      // sign act in the command after all.
      if (i + 1 >= name.size() || !common::is_second_byte(static_cast<unsigned char>(name[i + 1]))) {
        return NameFault::kBrokenCharacter;
      }
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') return NameFault::kSeparator;
    if (c < 0x20 || c == 0x7F) return NameFault::kControl;
    switch (c) {
      case '<': case '>': case '|': case '"': case '*': case '?': case ':':
        return NameFault::kForbidden;
      default:
        break;
    }
  }
  return NameFault::kNone;
}

}  // namespace frontend
