#include "readings/line_prefix.h"

namespace ish::readings {
namespace {

// cat -n pads its numbers to six places; a viewer may pad them more.
constexpr size_t kLeadingBlanks = 10;
constexpr size_t kNumberDigits = 9;
// "[2026-12-01 12:34:56.789 +0900]" and the like.
constexpr size_t kStampLimit = 40;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '_' || c == '-' || c == '.';
}
bool is_stamp_char(char c) {
  return is_digit(c) || c == ':' || c == '-' || c == '/' || c == '.' || c == ',' || c == ' ' || c == 'T' ||
         c == '+' || c == 'Z';
}

size_t blanks_from(std::string_view line, size_t i) {
  while (i < line.size() && is_blank(line[i])) ++i;
  return i;
}

// "12: ", "0001:", "     1<TAB>", "12 ": a number, then a colon or blanks.
size_t number_prefix(std::string_view line, size_t i) {
  const size_t digits = i;
  while (i < line.size() && i - digits < kNumberDigits && is_digit(line[i])) ++i;
  if (i == digits || i == line.size()) return 0;
  if (line[i] == ':' || line[i] == '|') return blanks_from(line, i + 1);
  if (is_blank(line[i])) return blanks_from(line, i);
  return 0;
}

// "[12:34:56] ": digits and the signs of dates and times in brackets.
size_t stamp_prefix(std::string_view line, size_t i) {
  size_t k = i + 1;
  bool digit = false;
  while (k < line.size() && k - i <= kStampLimit && is_stamp_char(line[k])) digit |= is_digit(line[k++]);
  if (!digit || k == line.size() || line[k] != ']') return 0;
  return blanks_from(line, k + 1);
}

// "foo> ": a name a quoting mail program puts before the sign; the signs
// and blanks after it are left to the quoting prefix.
size_t name_prefix(std::string_view line, size_t i) {
  size_t k = i;
  while (k < line.size() && k - i < kQuotingNameLimit && is_name_char(line[k])) ++k;
  if (k == i || k == line.size() || line[k] != '>') return 0;
  return k;
}

}  // namespace

size_t line_prefix_length(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && i < kLeadingBlanks && is_blank(line[i])) ++i;
  if (i == line.size()) return 0;
  const char c = line[i];
  if (is_digit(c)) return number_prefix(line, i);
  if (i > 0) return 0;  // a stamp or a name stands at the start
  if (c == '[') return stamp_prefix(line, i);
  if (is_name_char(c)) return name_prefix(line, i);
  return 0;
}

}  // namespace ish::readings
