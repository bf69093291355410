// The ISH decoder over any text: it must never read outside its input or
// hand back a file for a text whose check failed.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "tools/ish/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const ish::RestoredText& text : ish::decode_texts(fuzz::as_text(data, size))) {
    // Only a checked text carries data; anything else would be written out
    // by ISH.COM as a file that is not the one sent.
    if (text.status != ish::TextStatus::kRestored && !text.data.empty()) std::abort();
  }
  return 0;
}
