/*
 * Tests a single line for a header record copy, cheapest checks first: length and first character,
 * then decoding and CRC, and last the fields.
 */
#include "ish/header_spotter.h"

#include "ish/packing.h"

namespace ish {
namespace {

constexpr size_t kHeaderMinLength = 61;
// Must be no less than the longest record decoded here, the 69 bytes of jis8.
constexpr int kMaxRecord = 80;

}  // namespace

std::optional<SpottedHeader> HeaderSpotter::line(std::string_view text) const {
  if (text.size() < kHeaderMinLength || (text[0] != '!' && text[0] != '#')) return std::nullopt;
  const Packing& p = text[0] == '!' ? jis7_packing() : jis8_packing();
  uint8_t record[kMaxRecord];
  const size_t size = static_cast<size_t>(p.record_length);
  if (!p.decode(text, record) || !record_crc_ok(record, size) || record[0] != 0) return std::nullopt;
  std::optional<HeaderRecord> h = parse_header_record(record, size);
  if (!h) return std::nullopt;
  return SpottedHeader{std::string(reinterpret_cast<char*>(record), size), *h};
}

}  // namespace ish
