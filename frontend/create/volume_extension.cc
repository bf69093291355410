#include "frontend/create/volume_extension.h"

#include <cstdio>

namespace frontend {

std::optional<std::string> volume_extension(int16_t n) {
  if (n < 1 || n > kLastVolumeWithExtension) return std::nullopt;
  char text[8];
  if (n <= 99) {
    std::snprintf(text, sizeof text, ".I%02d", n);
  } else {
    // From 100 on a lower-case letter counts the tens from 'a', so that three
    // characters still name every volume up to 250 (".ip0").
    int above = n - 100;
    std::snprintf(text, sizeof text, ".i%c%d", 'a' + above / 10, above % 10);
  }
  return std::string(text);
}

}  // namespace frontend
