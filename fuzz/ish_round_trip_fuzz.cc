// The ISH round trip as a property: any bytes, in any encoding and layout
// (titles, colour, volumes, line ends, pieces of any size on both sides, the
// volumes in reverse order), come back byte for byte with their name, time
// and OS code.
//
// Input: eight bytes of settings, then the file's bytes (repeated, so that
// inputs of a few kilobytes still reach many volumes).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "ish/decoder.h"
#include "ish/encoder.h"
#include "ish/header_record.h"
#include "ish/volumes_for_tests.h"

namespace {

const ish::Packing& (*const kPackings[])() = {ish::jis7_packing, ish::jis8_packing, ish::shift_jis_packing,
                                             ish::non_kana_packing};
const char* const kNames[] = {"DATA.BIN", "A", "LONGNAME.TXT", "X.Y", "12345678.123"};
const int kTitles[] = {0, 2, 3, 50};
const int kLineLimits[] = {0, 0, 120, 200, 300, 1000};
const int32_t kZones[] = {0, -32400, 18000, 3600};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const uint8_t* s = data;
  std::string file;
  const std::string_view body = fuzz::as_text(data + 8, size - 8);
  for (int copies = 1 + s[5] % 64; copies > 0; --copies) file += body;

  ish::EncodeOptions o;
  o.packing = &kPackings[s[0] % 4]();
  o.name = kNames[(s[0] >> 2) % std::size(kNames)];
  o.title_every = kTitles[s[1] % std::size(kTitles)];
  o.line_limit = kLineLimits[(s[1] >> 2) % std::size(kLineLimits)];
  o.os = (s[2] & 1) ? 0x41 : 0x00;
  o.colour = (s[2] & 2) != 0;
  o.line_end = (s[2] & 4) ? "\r\n" : "\n";
  const bool reversed = (s[2] & 8) != 0 && !o.colour;
  o.zone_west = kZones[(s[2] >> 4) % std::size(kZones)];
  o.dos_time = static_cast<uint32_t>(s[3]) << 24 | static_cast<uint32_t>(s[4]) << 16 | 0x2821u;
  const size_t encode_buffer = 1 + static_cast<size_t>(s[6]) * 37;
  const size_t decode_piece = 1 + static_cast<size_t>(s[7]) * 131;

  ish::EncodePlan plan = ish::plan_encoding(file.size(), o);
  if (!plan.ok) return 0;
  size_t read_at = 0;
  const ish::DataSource source = [&](char* buffer, size_t want) {
    size_t n = std::min(want, file.size() - read_at);
    std::copy_n(file.data() + read_at, n, buffer);
    read_at += n;
    return n;
  };
  ish::FileSums sums;
  if (plan.volume_size > 0) {
    if (!ish::sum_file(plan, source, sums, encode_buffer)) std::abort();
    read_at = 0;
  }
  std::string text;
  ish::EncodeResult r = ish::encode_stream(
      plan, sums, source, [&text](std::string_view piece) { return text.append(piece), true; }, o, encode_buffer);
  if (!r.ok) std::abort();  // the plan took it

  if (reversed) {
    std::vector<std::string> volumes = ish::testing_support::split_volumes(text);
    if (volumes.size() != static_cast<size_t>(r.volumes)) std::abort();
    std::reverse(volumes.begin(), volumes.end());
    text.clear();
    for (const std::string& v : volumes) text += "chatter between the volumes\n" + v;
  }

  std::vector<ish::RestoredText> back = ish::decode_texts(text, nullptr, decode_piece);
  if (back.size() != 1) std::abort();
  const ish::RestoredText& t = back[0];
  if (t.status != ish::TextStatus::kRestored || t.data != file) std::abort();
  if (t.header.name83 != ish::name83_from(o.name) || t.header.dos_time != o.dos_time || t.header.os != o.os ||
      t.header.zone_west != o.zone_west) {
    std::abort();
  }
  if (r.volumes > 1 && t.volumes_found != r.volumes) std::abort();
  return 0;
}
