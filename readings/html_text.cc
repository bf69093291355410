#include "readings/html_text.h"

#include <cstdint>

namespace ish::readings {
namespace {

bool is_tag_start(std::string_view line, size_t i) {
  if (i + 1 >= line.size()) return false;
  const char c = line[i + 1];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '!';
}

struct Named {
  std::string_view name;
  char byte;
};
constexpr Named kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};

// The byte a reference stands for; -1 when it is none we read.
int reference(std::string_view body) {
  if (body.size() >= 2 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 6) return -1;
    uint32_t value = 0;
    for (char c : digits) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return -1;
      value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
    }
    return value > 0 && value <= 0xFF ? static_cast<int>(value) : -1;
  }
  for (const Named& n : kNamed)
    if (body == n.name) return static_cast<unsigned char>(n.byte);
  return -1;
}

}  // namespace

bool may_hold_markup(std::string_view line) {
  if (line.find('&') != std::string_view::npos) return true;
  for (size_t i = line.find('<'); i != std::string_view::npos; i = line.find('<', i + 1)) {
    if (is_tag_start(line, i)) return true;
  }
  return false;
}

bool text_of_html_line(std::string_view line, std::string& out) {
  bool markup = false;
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == '<' && is_tag_start(line, i)) {
      const size_t close = line.find('>', i + 1);
      if (close == std::string_view::npos) return false;
      i = close + 1;
      markup = true;
      continue;
    }
    if (c == '&') {
      const size_t semi = line.find(';', i + 1);
      if (semi == std::string_view::npos || semi - i > 10) return false;
      const int b = reference(line.substr(i + 1, semi - i - 1));
      if (b < 0) return false;
      out += static_cast<char>(b);
      i = semi + 1;
      markup = true;
      continue;
    }
    out += c;
    ++i;
  }
  return markup;
}

}  // namespace ish::readings
