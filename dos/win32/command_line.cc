#include "dos/win32/command_line.h"

namespace dos::win32 {
namespace {

bool is_separator(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::vector<CommandWord> split_command_line(std::wstring_view line) {
  std::vector<CommandWord> words;
  size_t i = 0;
  // The program name ends at the closing quote or the first blank; it knows
  // no backslash rules.
  if (i < line.size() && line[i] == L'"') {
    ++i;
    while (i < line.size() && line[i] != L'"') ++i;
    if (i < line.size()) ++i;
  } else {
    while (i < line.size() && !is_separator(line[i])) ++i;
  }
  for (;;) {
    while (i < line.size() && is_separator(line[i])) ++i;
    if (i >= line.size()) break;
    CommandWord word;
    bool in_quotes = false;
    while (i < line.size() && (in_quotes || !is_separator(line[i]))) {
      if (line[i] == L'\\') {
        size_t count = 0;
        while (i < line.size() && line[i] == L'\\') {
          ++count;
          ++i;
        }
        if (i < line.size() && line[i] == L'"') {
          word.text.append(count / 2, L'\\');
          if (count % 2 == 1) {
            word.text += L'"';
            ++i;
          }
        } else {
          word.text.append(count, L'\\');
        }
        continue;
      }
      if (line[i] == L'"') {
        word.quoted = true;
        if (in_quotes && i + 1 < line.size() && line[i + 1] == L'"') {
          word.text += L'"';
          i += 2;
          continue;
        }
        in_quotes = !in_quotes;
        ++i;
        continue;
      }
      word.text += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::wstring quote_argument(std::wstring_view argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring_view::npos) {
    return std::wstring(argument);
  }
  std::wstring quoted = L"\"";
  size_t i = 0;
  while (i <= argument.size()) {
    size_t backslashes = 0;
    while (i < argument.size() && argument[i] == L'\\') {
      ++backslashes;
      ++i;
    }
    if (i == argument.size()) {
      // Doubled, so that the closing quote stays a quote.
      quoted.append(backslashes * 2, L'\\');
      break;
    }
    if (argument[i] == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
      quoted += L'"';
    } else {
      quoted.append(backslashes, L'\\');
      quoted += argument[i];
    }
    ++i;
  }
  quoted += L'"';
  return quoted;
}

}  // namespace dos::win32
