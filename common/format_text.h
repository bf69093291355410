#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace common {

/// One argument of format_text: a text for "%s" or a number for "%d".
struct FormatArg {
  FormatArg(std::string_view t) : text(t) {}  // NOLINT
  FormatArg(const std::string& t) : text(t) {}  // NOLINT
  FormatArg(const char* t) : text(t) {}  // NOLINT
  FormatArg(int n) : number(n), is_number(true) {}  // NOLINT
  std::string_view text;
  int number = 0;
  bool is_number = false;
};

/// Fills "%s" and "%d" of a message format in order ("%%" is a percent sign).
/// Texts of any length fit; nothing is cut.
std::string format_text(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace common
