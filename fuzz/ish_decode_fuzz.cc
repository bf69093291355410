// The ISH decoder over any text: it must never read outside its input, and
// it hands back a file only for a text whose checks held: as long as its
// header says, and for a multi-volume set with the file's CRCs.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "ish/crc.h"
#include "ish/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const ish::RestoredText& text : ish::decode_texts(fuzz::as_text(data, size))) {
    // Anything but a checked text would be written out by ISH.COM as a file
    // that is not the one sent.
    if (text.status != ish::TextStatus::kRestored) {
      if (!text.data.empty()) std::abort();
      continue;
    }
    if (text.data.size() != text.header.size) std::abort();
    if (text.volumes_expected > 0 && (ish::crc16(text.data) != text.header.file_crc16 ||
                                      ish::crc32(text.data) != text.header.file_crc32)) {
      std::abort();
    }
  }
  return 0;
}
