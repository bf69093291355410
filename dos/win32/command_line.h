// Windows command lines: a program receives one text and splits it itself.
// The programs of this project split theirs with the DOS start-up's rules
// (blanks separate, double quotes group and go, a backslash is an ordinary
// character), which is what the front end's commands are written for: a
// folder "C:\MY OUT\" in quotes keeps its last backslash.
#pragma once

#include <string>
#include <string_view>

namespace dos::win32 {

/// The text after the program name (which ends at its closing quote or the
/// first blank), leading blanks and tabs skipped.
std::wstring_view command_tail(std::wstring_view line);

/// One argument written so that the DOS start-up gives it back: in double
/// quotes when it holds a blank or a tab or is empty. An argument holding a
/// double quote has no DOS form; it is written with the C run-time's escapes
/// for the programs that follow those.
std::wstring quote_argument(std::wstring_view argument);

}  // namespace dos::win32
