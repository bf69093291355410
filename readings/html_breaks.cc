#include "readings/html_breaks.h"


namespace ish::readings {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr size_t kUnclosed = std::string_view::npos;

// The length of the break tag at `at` ('<' there), 0 when there is none,
// kUnclosed when one begins there but no '>' follows in `text` at all (then
// none later can close either: a line of "<p <p <p" is looked at once).
size_t break_tag_at(std::string_view text, size_t at) {
  size_t i = at + 1;
  if (i < text.size() && text[i] == '/') ++i;
  static constexpr std::string_view kNames[] = {"br", "p", "div"};
  for (std::string_view name : kNames) {
    if (text.size() - i < name.size() + 1) continue;
    bool same = true;
    for (size_t k = 0; k < name.size(); ++k) same &= lower(text[i + k]) == name[k];
    if (!same) continue;
    const char after = text[i + name.size()];
    if (after != '>' && after != ' ' && after != '/' && after != '\t') continue;
    const size_t close = text.find('>', i + name.size());
    if (close == std::string_view::npos) return kUnclosed;
    return close + 1 - at;
  }
  return 0;
}

}  // namespace

size_t find_line_break(std::string_view text, size_t from, size_t& end) {
  for (size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const size_t length = break_tag_at(text, at);
    if (length == kUnclosed) return std::string_view::npos;
    if (length == 0) continue;
    end = at + length;
    return at;
  }
  return std::string_view::npos;
}

bool joins_lines(std::string_view line) {
  size_t end = 0;
  if (find_line_break(line, 0, end) == std::string_view::npos) return false;
  // Text after the first break, past tags and blanks.
  for (size_t i = end; i < line.size();) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '<') {
      const size_t close = line.find('>', i);
      if (close == std::string_view::npos) return true;
      i = close + 1;
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace ish::readings
