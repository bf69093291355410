// Windows command lines: a program receives one text and splits it itself.
// These follow the rules of the C run-time's start-up, which every program
// built with it (and so every program these ones start) uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos::win32 {

struct CommandWord {
  std::wstring text;
  bool quoted = false;  // some of it stood in double quotes
};

/// The words after the program name: blanks and tabs separate outside
/// quotes; 2n backslashes before a quote give n and the quote groups, 2n+1
/// give n and a literal quote; "" inside quotes is a literal quote.
std::vector<CommandWord> split_command_line(std::wstring_view line);

/// One argument quoted so that split_command_line gives it back unchanged.
std::wstring quote_argument(std::wstring_view argument);

}  // namespace dos::win32
