// The -lh5- writer as a property, checked by liblhasa's own reader: any data
// written as a member comes back byte for byte with its name, size, CRC,
// method and time stamp; and the sizes the planner works out without
// writing are the sizes written.
//
// Input: four bytes of settings, then the data (run through a shaper that
// makes the repeats and runs a match finder must handle, from the same
// bytes).
#include <lhasa.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "fuzz/fuzz_input.h"
#include "tools/lha/archive_writer.h"
#include "tools/lha/crc16.h"
#include "tools/lha/lh5_encoder.h"
#include "tools/lha/test_support/lh5_plan.h"

namespace {

struct Reading {
  std::string_view bytes;
  size_t at = 0;
};

int read_bytes(void* handle, void* buffer, size_t size) {
  Reading& r = *static_cast<Reading*>(handle);
  size_t n = std::min(size, r.bytes.size() - r.at);
  std::memcpy(buffer, r.bytes.data() + r.at, n);
  r.at += n;
  return static_cast<int>(n);
}

const LHAInputStreamType kMemoryStream = {read_bytes, nullptr, nullptr};

// The fuzzer's bytes as they are, as copies of themselves with one byte
// changed in each (near repeats at the distance of the body), or as runs;
// at most 16 KiB, so that an input stays quick.
std::string shaped(std::string_view body, uint8_t how, uint8_t count) {
  constexpr size_t kMost = 16 * 1024;
  std::string data;
  switch (how % 3) {
    case 0:
      return std::string(body);
    case 1:
      for (int i = 0; i < 1 + count && data.size() < kMost; ++i) {
        data += body;
        if (!body.empty()) data[data.size() - 1 - static_cast<size_t>(i) % body.size()] ^= static_cast<char>(i);
      }
      return data;
    default:
      for (char c : body) {
        if (data.size() >= kMost) break;
        data.append(1 + static_cast<size_t>(static_cast<uint8_t>(c)) * count / 16, c);
      }
      return data;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 4) return 0;
  const std::string data = shaped(fuzz::as_text(input + 4, size - 4), input[0], input[1]);
  const uint32_t stamp = static_cast<uint32_t>(input[2]) << 25 | static_cast<uint32_t>(input[3]) << 16 | 0x6000u;
  const size_t piece = 1 + static_cast<size_t>(input[0] >> 2) * 1031;

  lzh::MemorySource source(data);
  lzh::MemoryTarget target;
  lzh::WrittenMember written = lzh::write_member("DATA.BIN", stamp, data.size(), source, target, piece);
  if (written.result != lzh::MemberWrite::kWritten) std::abort();

  Reading reading{target.bytes()};
  LHAInputStream* stream = lha_input_stream_new(&kMemoryStream, &reading);
  LHAReader* reader = lha_reader_new(stream);
  LHAFileHeader* header = lha_reader_next_file(reader);
  if (header == nullptr || header->filename == nullptr || strcasecmp(header->filename, "DATA.BIN") != 0 ||
      header->length != data.size() || header->compressed_length != written.packed_size ||
      std::strcmp(header->compress_method, written.method) != 0 || header->crc != lzh::crc16(data) ||
      header->raw_data_len < 19) {
    std::abort();
  }
  // The MS-DOS stamp as written (liblhasa turns it into local time).
  const uint8_t* raw = header->raw_data + 15;
  if ((raw[0] | raw[1] << 8 | raw[2] << 16 | static_cast<uint32_t>(raw[3]) << 24) != stamp) std::abort();
  std::string back;
  char buffer[4096];
  while (size_t n = lha_reader_read(reader, buffer, sizeof buffer)) back.append(buffer, n);
  if (back != data || lha_reader_next_file(reader) != nullptr) std::abort();
  lha_reader_free(reader);
  lha_input_stream_free(stream);

  // What the planner counts is what the block writer writes, for the block
  // length it chose and for every other it weighed.
  lzh::Lh5Plan plan = lzh::plan_lh5(data);
  if (!data.empty() && lzh::encode_lh5_blocks(plan.codes, plan.block_codes).size() != plan.packed_size) std::abort();
  for (size_t block : lzh::kBlockCodeChoices) {
    if (plan.codes.empty()) break;
    if (lzh::lh5_packed_size(plan.codes, block) != lzh::encode_lh5_blocks(plan.codes, block).size()) std::abort();
  }
  return 0;
}
