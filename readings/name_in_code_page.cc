/*
 * Converts a name from UTF-8 to code page 932, and gives it back unchanged when it is ASCII or
 * does not convert.
 */
#include "readings/name_in_code_page.h"

#include "readings/cp932_from.h"

namespace ish::readings {

std::string name_in_code_page(std::string_view name) {
  bool beyond_ascii = false;
  for (char c : name) beyond_ascii |= static_cast<unsigned char>(c) >= 0x80;
  std::string converted;
  if (beyond_ascii && cp932_from_utf8(name, converted)) return converted;
  return std::string(name);
}

}  // namespace ish::readings
