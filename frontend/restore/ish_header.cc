#include "frontend/restore/ish_header.h"

#include <vector>

#include "common/sjis.h"
#include "common/upper_sjis.h"
#include "readings/cp932_from.h"
#include "readings/html_text.h"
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

// The test on a line in code page 932.
std::optional<int16_t> header_kind(std::string_view line) {
  // "<<< " first: it is the rarest of the three in ordinary text, so most
  // lines of a long log are settled by one search.
  if (!contains_sjis(line, kOpening) || !contains_sjis(line, kLinesClosing) || !contains_sjis(line, kUse)) {
    return std::nullopt;
  }
  if (contains_sjis(line, kForMsDos)) return kOsMsDos;
  if (contains_sjis(line, kMac)) return kOsMacintosh;
  return std::nullopt;
}

bool holds(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

// " lines ] >>>" as bytes, looked for at each ']' (rare in chat) rather
// than at each blank.
bool holds_lines_closing(std::string_view line, size_t bracket) {
  constexpr size_t kBefore = kLinesClosing.find(']');
  for (; bracket != std::string_view::npos; bracket = line.find(']', bracket + 1)) {
    if (bracket >= kBefore && line.substr(bracket - kBefore).starts_with(kLinesClosing)) return true;
  }
  return false;
}

// A test every header line passes in every form, on the line as it stands:
// no copy, no conversion, so that the lines of a chat that uses "<<< " as an
// arrow cost a search or two each. The words are ASCII, and the conversions
// give ASCII bytes only for the same bytes (the two they give for other
// characters, 5C and 7E, are in no word). So each word stands in the line
// byte for byte, unless a web page spells it with references or splits it
// with tags, or ISO-2022-JP escapes split it; and the ']' stands there in
// every form but references.
bool may_be_header(std::string_view line) {
  constexpr size_t kNone = std::string_view::npos;
  const size_t bracket = line.find(']');
  if (bracket == kNone && line.find('&') == kNone) return false;
  if (line.find('\x1b') != kNone || ish::readings::may_hold_markup(line)) return true;
  return holds_lines_closing(line, bracket) && holds(line, kUse) && (holds(line, kForMsDos) || holds(line, kMac));
}

constexpr std::string_view kHtmlOpening = "&lt;&lt;&lt; ";
constexpr size_t kPrefixLimit = 16;

bool has_multibyte_utf8(std::string_view line, std::string& cp932) {
  bool high = false;
  for (char c : line) high |= static_cast<unsigned char>(c) >= 0x80;
  return high && ish::readings::cp932_from_utf8(line, cp932);
}

// Bytes 80-A0 lead most code page 932 Japanese characters (kana, signs,
// the common kanji) but appear in EUC-JP only as 8E before a half-width kana.
bool looks_like_euc_jp(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    if (b == 0x8E && i + 1 < line.size()) {
      ++i;
    } else if (b >= 0x80 && b <= 0xA0) {
      return false;
    }
  }
  return true;
}

// The line in code page 932 as the character set it is in gives it: UTF-8
// where it is valid UTF-8 with characters beyond ASCII (code page 932
// Japanese text almost never is), ISO-2022-JP where it switches sets,
// EUC-JP where it is valid EUC-JP without the bytes that lead most code page
// 932 characters, else as it stands.
std::optional<std::string> in_code_page(std::string_view line) {
  std::string converted;
  if (has_multibyte_utf8(line, converted)) return converted;
  converted.clear();
  if (line.find('\x1b') != std::string_view::npos && ish::readings::cp932_from_iso_2022_jp(line, converted)) return converted;
  converted.clear();
  if (looks_like_euc_jp(line) && ish::readings::cp932_from_euc_jp(line, converted)) return converted;
  return std::string(line);
}

}  // namespace

std::optional<std::string> ish_header_text(std::string_view line, HeaderForm* form) {
  // The one search that settles almost every line of a log.
  const bool plain = holds(line, kOpening);
  if (!plain && line.find(kHtmlOpening) == std::string_view::npos) return std::nullopt;
  if (!may_be_header(line)) return std::nullopt;
  std::optional<std::string> text = in_code_page(line);
  if (!text) return std::nullopt;
  bool html = false;
  if (!header_kind(*text)) {
    std::string page;
    if (!ish::readings::text_of_html_line(*text, page) || !header_kind(page)) return std::nullopt;
    *text = std::move(page);
    html = true;
  }
  if (form != nullptr) {
    form->html = html;
    const size_t at = text->find(kOpening);
    form->prefix = at <= kPrefixLimit ? text->substr(0, at) : std::string();
  }
  return text;
}

std::optional<int16_t> is_ish_header(std::string_view line) {
  std::optional<std::string> text = ish_header_text(line);
  return text ? header_kind(*text) : std::nullopt;
}

std::string in_header_form(std::string_view line, const HeaderForm& form) {
  std::string out;
  if (!form.html || !ish::readings::text_of_html_line(line, out)) out.assign(line);
  if (!form.prefix.empty() && out.compare(0, form.prefix.size(), form.prefix) == 0) out.erase(0, form.prefix.size());
  return out;
}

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
