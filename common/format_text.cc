/*
 * Copies the format byte by byte and puts the next argument in place of each "%s" or "%d".
 */
#include "common/format_text.h"

namespace common {

std::string format_text(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 64);
  const FormatArg* next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    char conversion = format[++i];
    if (conversion == '%') {
      out += '%';
    } else if ((conversion == 's' || conversion == 'd') && next != args.end()) {
      // The argument's own kind decides the form, not the letter: a number given to "%s" still
      // prints in decimal.
      if (next->is_number) {
        out += std::to_string(next->number);
      } else {
        out.append(next->text);
      }
      ++next;
    } else {
      // No argument is used up here.
      out += '%';
      out += conversion;
    }
  }
  return out;
}

}  // namespace common
