// The -lh5- writer over memory buffers, decoded again by liblhasa's own
// decoder, and the pieces a wrong bit would break.
#include <gtest/gtest.h>
#include <lhasa.h>

#include <cstring>
#include <random>

#include "tools/lha/crc16.h"
#include "tools/lha/huffman_code.h"
#include "tools/lha/lh5_encoder.h"
#include "tools/lha/lh5_test_support.h"
#include "tools/lha/lzh_fixture.h"
#include "tools/lha/test_support/lh5_parse.h"
#include "tools/lha/test_support/lh5_plan.h"
#include "tools/lha/test_support/packing.h"

namespace lzh {
namespace {

using test_data::decode_with_liblhasa;
using test_data::generated_text;
using test_data::random_bytes;
using testing::lzh_fixture;

std::string far_match() {
  // The only repeat lies exactly 8,192 bytes back: the longest distance.
  std::string s = random_bytes(8192, 7);
  // 300 bytes are more than the 256 one match can cover, so the repeat needs more than one code,
  // with the distance unchanged.
  s += s.substr(0, 300);
  return s;
}

std::string all_byte_values() {
  std::string s;
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  return s;
}

// One input for the round trip; guards names the situation it protects and labels a failure's
// trace.
struct RoundTripCase {
  const char* guards;
  std::string data;
};

std::vector<RoundTripCase> round_trip_cases() {
  return {
      {"empty input gives no bytes", ""},
      {"one byte", "x"},
      {"three bytes: no match is possible", "abc"},
      {"the worked example's repeat", "abcabcabcabc"},
      {"a long run of one byte: blocks of a single C symbol", std::string(100000, 'a')},
      {"match at distance 8192", far_match()},
      {"every byte value once: one T symbol", all_byte_values()},
      {"random data: no matches, many literals", random_bytes(70000, 1)},
      {"text across many blocks", generated_text(300000, 2)},
      {"overlapping matches at distance 1 and 2", std::string(5000, 'a') + std::string(5000, 'b') + "abababababababab"},
  };
}

TEST(Lh5Encoder, RoundTripsThroughLiblhasa) {
  for (const RoundTripCase& c : round_trip_cases()) {
    SCOPED_TRACE(c.guards);
    std::string packed = compress_lh5(c.data);
    if (c.data.empty()) {
      // Checked apart from the decoding, which compares contents and not the packed size.
      EXPECT_TRUE(packed.empty());
    }
    EXPECT_EQ(decode_with_liblhasa(packed, c.data.size()), c.data);
  }
}

// Tiny and huge blocks force the one-symbol forms (a block of one code has
// one C symbol and at most one distance class) and the 65,535-code limit.
TEST(Lh5Encoder, AnyBlockSizeDecodes) {
  const std::string text = generated_text(200000, 3) + std::string(3000, 'z');
  // Parsed once, so that the runs below differ only in where the codes are cut into blocks.
  const std::vector<Lh5Code> codes = parse_lh5(text);
  for (size_t block : {size_t{1}, size_t{2}, size_t{3}, size_t{1000}, size_t{65535}}) {
    SCOPED_TRACE("block of " + std::to_string(block) + " codes");
    EXPECT_EQ(decode_with_liblhasa(encode_lh5_blocks(codes, block), text.size()), text);
  }
}

TEST(Lh5Parse, MatchesStayInsideTheData) {
  // The run at the front invites a match almost at once, and the run at the back invites one past
  // the end of the data.
  const std::string data = "aaaa" + random_bytes(20000, 4) + std::string(600, 'q');
  size_t produced = 0;
  for (const Lh5Code& code : parse_lh5(data)) {
    if (code.symbol < 256) {
      ++produced;
      continue;
    }
    // Symbols from 256 up are lengths from 3 up, and positions count from 0: symbol 256 with
    // position 0 copies three bytes from distance 1.
    const size_t length = code.symbol - 253u;
    const size_t distance = code.position + 1u;
    ASSERT_LE(distance, produced) << "match reaches before the start";
    ASSERT_LE(distance, kWindowSize);
    // These bounds must stop the test before the loop below, which indexes data by them.
    ASSERT_LE(produced + length, data.size()) << "match runs past the end";
    // Comparing with the original data also covers overlapping matches: at distance 1 and length
    // 3, each byte must equal the one just before it.
    for (size_t i = 0; i < length; ++i) ASSERT_EQ(data[produced + i], data[produced + i - distance]);
    produced += length;
  }
  // The codes must also cover the input to its last byte, not just stay inside it.
  EXPECT_EQ(produced, data.size());
}

TEST(HuffmanCode, LengthsAreCompleteAndLimited) {
  struct Case {
    const char* guards;
    std::vector<uint32_t> frequencies;
  };
  // Each weight is the sum of the two before it, which makes an unlimited Huffman tree as deep as
  // it can be and so forces the length limit to act.
  std::vector<uint32_t> fibonacci = {1, 1};
  while (fibonacci.size() < 40) fibonacci.push_back(fibonacci[fibonacci.size() - 1] + fibonacci[fibonacci.size() - 2]);
  const Case cases[] = {
      {"two symbols", {5, 0, 0, 9}},
      {"uniform over 510 symbols", std::vector<uint32_t>(510, 3)},
      {"Fibonacci weights would need 39-bit codes", fibonacci},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    std::vector<uint8_t> lengths = code_lengths(c.frequencies);
    // Sums 2^-length over the used symbols. Frequencies {5, 0, 0, 9} give two codes of length 1,
    // so 1/2 + 1/2 = 1. Less than 1 would leave bit patterns without a symbol; more than 1 could
    // not be a prefix code. The terms are powers of two, so the double sum is exact.
    double kraft = 0;
    for (size_t s = 0; s < lengths.size(); ++s) {
      EXPECT_LE(lengths[s], kLongestCode);
      // A symbol that occurs must have a code, and one that does not must take no code space.
      EXPECT_EQ(lengths[s] != 0, c.frequencies[s] != 0) << "symbol " << s;
      if (lengths[s] != 0) kraft += 1.0 / static_cast<double>(1u << lengths[s]);
    }
    EXPECT_DOUBLE_EQ(kraft, 1.0);
  }
  // A lone symbol gets length 0 like the unused ones, so the lengths alone do not tell which
  // symbol it was.
  EXPECT_EQ(code_lengths({0, 7, 0}), (std::vector<uint8_t>{0, 0, 0})) << "one symbol: the caller's special form";
}

TEST(HuffmanCode, CanonicalCodesFollowLengthThenSymbol) {
  // Lengths 2,1,3,3 -> symbol 1 '0', symbol 0 '10', symbols 2 and 3 '110' '111'.
  EXPECT_EQ(canonical_codes({2, 1, 3, 3}), (std::vector<uint16_t>{0b10, 0b0, 0b110, 0b111}));
}

TEST(Crc16, KnownValues) {
  EXPECT_EQ(crc16("123456789"), 0xBB3D);
  EXPECT_EQ(crc16(""), 0);
  EXPECT_EQ(crc16("abcabcabcabc"), 0x44DD);
  // Cutting the input at 5 bytes leaves a tail shorter than 8, and the result must equal that of
  // the whole string above.
  EXPECT_EQ(crc16_update(crc16("12345"), "6789"), 0xBB3D) << "pieces continue one CRC";
}

TEST(Packing, StoresWhatDoesNotShrink) {
  struct Case {
    const char* guards;
    std::string data;
    const char* method;
  };
  const Case cases[] = {
      {"empty file is stored", "", "-lh0-"},
      {"a single byte cannot shrink", "q", "-lh0-"},
      {"random data is stored", random_bytes(5000, 5), "-lh0-"},
      {"text is compressed", generated_text(5000, 6), "-lh5-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    PackedData packed = pack_smallest(c.data);
    EXPECT_STREQ(packed.packing->method, c.method);
    // Holds for stored data too, where both sizes are equal.
    EXPECT_LE(packed.bytes.size(), c.data.size());
    // Looking up the method's name must lead back to the very packing that was chosen.
    EXPECT_EQ(packing_for(c.method), packed.packing);
  }
}

// Cuts the packed data straight out of the fixture by offset, without reading its header, so the
// caller must give the offset and both sizes exactly.
std::string fixture_member(const char* archive, size_t data_offset, size_t packed, size_t length) {
  return decode_with_liblhasa(lzh_fixture(std::string("lha213/") + archive).substr(data_offset, packed), length);
}

// At least as small as DOS LHA 2.13 on its own sample texts.
TEST(Lh5Encoder, NoLargerThanDosLha) {
  const std::string gpl = fixture_member("lh5.lzh", 32, 7004, 18092);
  const std::string long_text = fixture_member("lh5_long.lzh", 35, 84000, 1241658);
  // Confirms that the offsets and sizes above produced the intended texts; with wrong input the
  // size comparison would mean nothing, so the test stops here.
  ASSERT_EQ(crc16(gpl), 0xA33A);
  ASSERT_EQ(crc16(long_text), 0x6A7C);
  std::string packed_gpl = compress_lh5(gpl);
  std::string packed_long = compress_lh5(long_text);
  // The limits are the packed sizes of the same members in the fixtures, so a parse that finds
  // worse matches fails here even though it still decodes.
  EXPECT_LE(packed_gpl.size(), 7004u);
  EXPECT_LE(packed_long.size(), 84000u);
  EXPECT_EQ(decode_with_liblhasa(packed_long, long_text.size()), long_text);
}

}  // namespace
}  // namespace lzh
