/*
 * Passes the input line by line to a TextFinder and, after its end(), moves each text's stored
 * piece into the result.
 */
#include "tools/ish/decoder.h"

#include "tools/ish/line_reader.h"

namespace ish {

std::vector<RestoredText> decode_texts(std::string_view input, const DecodeProgress& progress) {
  MemoryPieceStore store;
  TextFinder finder(store);
  LineReader reader(input);
  std::string_view line;
  size_t reported = 0;
  while (reader.next(line)) {
    finder.line(line);
    // Called once per further 1 MiB read, so a short input may bring no call.
    if (progress && reader.position() - reported >= (1u << 20)) {
      reported = reader.position();
      progress(reported, input.size());
    }
  }
  finder.end();
  std::vector<RestoredText> texts;
  for (RestoredText& r : finder.take_ready()) {
    if (r.piece >= 0) r.data = store.take(r.piece);
    r.piece = -1;
    texts.push_back(std::move(r));
  }
  return texts;
}

}  // namespace ish
