// A stand-in for a user's program in the interpreter's Windows tests (where
// the POSIX tests use a shell script): splits its command line with the DOS
// rules and prints each word as [word], then its current directory; with
// "exit N" as its words it ends with status N instead.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "dos/dos_rules.h"
#include "dos/win32/command_line.h"
#include "dos/win32/wide_text.h"

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<dos::TailWord> words =
      dos::split_command_tail(dos::win32::from_wide(dos::win32::command_tail(GetCommandLineW())));
  if (words.size() == 2 && words[0].text == "exit") return std::stoi(words[1].text);
  std::string text;
  for (const dos::TailWord& word : words) text += "[" + word.text + "]";
  wchar_t here[MAX_PATH + 1];
  DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, here);
  text += "\n" + dos::win32::from_wide({here, length}) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
