#include "common/upper_sjis.h"

#include "common/sjis.h"

namespace common {

namespace {
constexpr size_t kBufferKeep = 255;  // the work buffer holds 256 bytes
}  // namespace

std::string& upper_sjis(std::string& text) {
  if (text.size() > kBufferKeep) text.resize(kBufferKeep);
  return upper_sjis_whole(text);
}

std::string& upper_sjis_whole(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (is_lead_byte(static_cast<unsigned char>(text[i]))) {
      ++i;  // the second byte stays as it is, even when it is a letter (ビ)
    } else {
      text[i] = dos::upper_ascii(text[i]);
    }
  }
  return text;
}

}  // namespace common
