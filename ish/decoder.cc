/*
 * Restores texts from memory by feeding the input in pieces to a line reader, which offers lines
 * to a text finder. The reader is finished before the finder is ended, so its last lines still
 * arrive; only then are the texts collected.
 */
#include "ish/decoder.h"

#include <algorithm>

#include "readings/line_readings.h"

namespace ish {

std::vector<RestoredText> decode_texts(std::string_view input, const DecodeProgress& progress,
                                       size_t piece_size) {
  MemoryPieceStore store;
  TextFinder finder(store);
  // A line not taken as it stands is tried in the other readings.
  readings::LineReadings reader([&finder](std::string_view line) { return finder.line(line); },
                                [&finder] { return finder.texts_seen() - 1; },
                                [&finder] { return finder.in_text(); });
  for (size_t at = 0; at < input.size(); at += piece_size) {
    reader.feed(input.substr(at, piece_size));
    if (progress) progress(std::min(input.size(), at + piece_size), input.size());
  }
  reader.finish();
  finder.end();
  std::vector<RestoredText> texts;
  uint64_t index = 0;
  for (RestoredText& r : finder.take_ready()) {
    if (r.piece >= 0) r.data = store.take(r.piece);
    r.piece = -1;
    // The reader files its notes under texts_seen() - 1, so this count matches them only while
    // texts come out in that order.
    r.readings = readings::describe(reader.notes(index++));
    texts.push_back(std::move(r));
  }
  return texts;
}

}  // namespace ish
