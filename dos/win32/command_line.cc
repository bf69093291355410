/*
 * Cuts the program name off a raw command line and writes single arguments for one, switching to
 * the C run-time's escapes just when the argument itself holds a double quote.
 */
#include "dos/win32/command_line.h"

namespace dos::win32 {
namespace {

bool is_separator(wchar_t c) { return c == L' ' || c == L'\t'; }

// The C run-time's rule: backslashes before a quote are doubled, the quote
// escaped.
std::wstring run_time_quoted(std::wstring_view argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes three (1 * 2 + 1), the last one escaping the quote;
    // before another character the run is copied as it was.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // The closing quote comes next, so backslashes at the end are doubled too.
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

}  // namespace

std::wstring_view command_tail(std::wstring_view line) {
  size_t i = 0;
  if (i < line.size() && line[i] == L'"') {
    ++i;
    while (i < line.size() && line[i] != L'"') ++i;
    if (i < line.size()) ++i;
  } else {
    while (i < line.size() && !is_separator(line[i])) ++i;
  }
  while (i < line.size() && is_separator(line[i])) ++i;
  return line.substr(i);
}

std::wstring quote_argument(std::wstring_view argument) {
  if (argument.find(L'"') != std::wstring_view::npos) return run_time_quoted(argument);
  if (!argument.empty() && argument.find_first_of(L" \t") == std::wstring_view::npos) {
    return std::wstring(argument);
  }
  return L"\"" + std::wstring(argument) + L"\"";
}

}  // namespace dos::win32
