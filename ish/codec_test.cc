// Checksums, packings and the header record against the format's worked
// example: the 7-byte HELLO.TXT stored 1996-03-17 12:34:56 in zone UTC.
#include <gtest/gtest.h>

#include "testing/test_data.h"
#include "ish/crc.h"
#include "ish/decoder.h"
#include "ish/encoder.h"
#include "ish/header_record.h"

namespace ish {
namespace {

using test_support::lines_of;

// Seven bytes, CR LF included; the size field 7 and the CRC B832 checked below both rest on this
// exact content.
const std::string kHello = "Hello\r\n";

// Spaces are skipped singly, so pairs may be grouped freely. A lone last digit is dropped, because
// a pair needs i + 1 inside the text: "21 5" gives the one byte 21.
std::string from_hex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') { ++i; continue; }
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

// The options keep only the address of `p`, so the packing must outlive the call. Name and time
// are fixed, which makes the text the same on each run.
EncodeResult encode_hello(const Packing& p) {
  EncodeOptions o;
  o.packing = &p;
  o.name = "HELLO.TXT";
  o.dos_time = dos_time_from(1996, 3, 17, 12, 34, 56);
  return encode(kHello, o);
}

TEST(Crc, CheckValues) {
  EXPECT_EQ(crc16("123456789"), 0xD64E);
  EXPECT_EQ(crc16(kHello), 0xB832);
  // The second argument is the finished, complemented value of the earlier piece, not the raw
  // register; crc16 undoes the complement itself.
  EXPECT_EQ(crc16("456789", crc16("123")), 0xD64E) << "continuing a CRC";
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32("456789", crc32("123")), 0xCBF43926u);
}

// The table-driven CRCs against the definitions bit by bit, over lengths
// that end in every position of an eight-byte step and split anywhere.
// CRC-16 bit by bit, continuing `previous` as crc16 does.
uint16_t crc16_bits(std::string_view s, uint16_t previous = 0) {
  // With `previous` 0 this gives the start value FFFF; otherwise it turns a stored CRC back into
  // the register it came from.
  uint16_t r = static_cast<uint16_t>(previous ^ 0xFFFF);
  for (unsigned char b : s) {
    r = static_cast<uint16_t>(r ^ (b << 8));
    // The shift is done in int, so the cast is what drops the bit pushed out above bit 15.
    for (int i = 0; i < 8; ++i) r = static_cast<uint16_t>((r & 0x8000) ? (r << 1) ^ 0x1021 : r << 1);
  }
  return static_cast<uint16_t>(r ^ 0xFFFF);
}

TEST(Crc, TablesAgreeWithTheBitwiseDefinition) {
  auto crc32_bits = [](std::string_view s) {
    uint32_t r = 0xFFFFFFFFu;
    for (unsigned char b : s) {
      r ^= b;
      for (int i = 0; i < 8; ++i) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
    }
    return r ^ 0xFFFFFFFFu;
  };
  const std::string data = test_support::pseudo_random(300, 77);
  for (size_t length = 0; length <= 40; ++length) {
    // The start moves by three bytes a round, so the alignment of the data changes too. The last
    // round takes bytes 120 to 159, well within the 300.
    std::string_view s = std::string_view(data).substr(length * 3, length);
    EXPECT_EQ(crc16(s), crc16_bits(s)) << length;
    EXPECT_EQ(crc32(s), crc32_bits(s)) << length;
    // Cutting at a third makes both pieces end off the table steps: length 40 splits into 13 and
    // 27, and crc16 takes the 27 as 16 + 8 + 3.
    const size_t cut = length / 3;
    EXPECT_EQ(crc32(s.substr(cut), crc32(s.substr(0, cut))), crc32_bits(s)) << length;
    EXPECT_EQ(crc16(s.substr(cut), crc16(s.substr(0, cut))), crc16_bits(s)) << length;
  }
  EXPECT_EQ(crc32(data), crc32_bits(data));
  EXPECT_EQ(crc16(data), crc16_bits(data));
}

// Every length of a record and beyond, from several starts, and a register
// moved on by every count of zeros the sixteen-byte steps and their rest
// take apart.
TEST(Crc, EveryLengthAndEveryZeroCountAgreeWithTheBitwiseDefinition) {
  const std::string data = test_support::pseudo_random(600, 5);
  for (size_t length = 0; length <= 300; ++length) {
    // The start grows with the length, and the last round uses bytes 300 to 599, exactly the end
    // of the data. A larger limit needs more data, or substr would shorten the piece without
    // notice.
    const std::string_view s = std::string_view(data).substr(length, length);
    // FFFF is the value that makes the register start from zero; 0 is the ordinary fresh start.
    for (uint16_t previous : {uint16_t{0}, uint16_t{0x1234}, uint16_t{0xFFFF}}) {
      EXPECT_EQ(crc16(s, previous), crc16_bits(s, previous)) << length << " " << previous;
    }
  }
  // Forty zeros are two steps of sixteen and a rest of eight, so the counts up to it meet rests of
  // none, of one and of two to fifteen, which over_zeros handles separately.
  const std::string zeros(40, '\0');
  for (size_t n = 0; n <= zeros.size(); ++n) {
    Crc16Zeros z(n);
    for (uint16_t reg : {uint16_t{1}, uint16_t{0x8000}, uint16_t{0xBEEF}}) {
      EXPECT_EQ(z(reg), static_cast<uint16_t>(crc16_bits(zeros.substr(0, n), static_cast<uint16_t>(reg ^ 0xFFFF)) ^ 0xFFFF))
          << n << " " << reg;
    }
  }
}

TEST(Crc, ZerosMoveARegisterOn) {
  const std::string zeros(70, '\0');
  // 0 must leave the register as it is; 60 is three steps of sixteen and a rest of 12, 70 is four
  // and a rest of 6.
  for (size_t n : {size_t{0}, size_t{1}, size_t{60}, size_t{70}}) {
    Crc16Zeros z(n);
    for (uint32_t v : {0u, 1u, 0x8000u, 0x1234u, 0xFFFFu, 0xBEEFu}) {
      const uint16_t reg = static_cast<uint16_t>(v);
      // crc16 starts from the complement of `previous` and complements its end.
      const uint16_t through_bytes =
          static_cast<uint16_t>(crc16(std::string_view(zeros).substr(0, n), static_cast<uint16_t>(reg ^ 0xFFFF)) ^ 0xFFFF);
      EXPECT_EQ(z(reg), through_bytes) << n << " " << v;
    }
  }
  // Passing FFFF as `previous` cancels the start value, and the outer complement cancels the final
  // one, leaving the bare register after the byte 31, the character '1'.
  EXPECT_EQ(crc16_register_of_byte(0x31), static_cast<uint16_t>(crc16("1", 0xFFFF) ^ 0xFFFF));
}

// The stream is 7 file bytes and their 2 CRC bytes, which fit in one data line. So the text is a
// header, three copies of the header record, a data line, the vertical and horizontal check lines
// and a closing title: 8 lines.
TEST(WorkedExample, Jis7TextLineByLine) {
  EncodeResult r = encode_hello(jis7_packing());
  ASSERT_TRUE(r.ok);
  const std::string record = "!!S\"!!gR!2\"DRo-@S'=o!s$o^2;K!'\"HP0F=\"9!\"!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!xG(I";
  const std::vector<std::string> expected = {
      "<<< HELLO.TXT for MS-DOS ( use jis7 ish ) [ 8 lines ] >>>", record, record, record,
      "\"C7<EzC>)(2>!%!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!xG4z",
      "aC^I\\ut?w^tD!/!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!xG:X",
      "c_cAz84MA)l!1:6b{rmIWy5[_DO+w/HiYar\"}^M;iT>QKI[-8OvZGBexre,w{fnNr@{4m'}W{uUXHa",
      "--- HELLO.TXT (8/8) ---"};
  EXPECT_EQ(lines_of(r.text), expected);
}

// The 8-bit encodings: header record line, data line 1, vertical line.
struct EightBitCase {
  // A function rather than a packing, so that initialising the table touches no packing; the test
  // body makes the call.
  const Packing& (*packing)();
  const char* header_hex;
  const char* data_start_hex;  // first bytes of data line 1
  const char* data_end_hex;    // last bytes of data line 1
  const char* guards;
};

const EightBitCase kEightBit[] = {
    {jis8_packing,
     "23 23 48 23 23 23 74 52 23 2F 25 74 23 25 AC 52 A6 44 71 26 26 29 2F 5B B4 59 25 23 3A BC 23 "
     "61 C1 BE 25 25",
     "25 3A 41 C0 7C CA B7 2C 34 CE A4 25 23", "23 4E 73 36", "jis8 header is a jis8 line"},
    {shift_jis_packing,
     "21 21 53 22 21 21 39 51 21 35 22 58 52 6F 2D 41 53 27 3D 6F 21 73 24 6F",
     "25 AB E3 87 E6 DA 62 40 E3 48 31 40 40", "40 6D 79 67", "shift_jis state machine and last character"},
    {non_kana_packing,
     "21 21 53 22 21 21 39 51 21 34 22 50 24 6E 2D 41 53 27 3D 6F 21 73 24 6F",
     "22 71 6D 91 8A 52 8F 43 5D 4A 21 93 40 21", "21 77 42 2A 6B", "non-kana groups and ending"},
};

TEST(WorkedExample, EightBitEncodings) {
  for (const EightBitCase& c : kEightBit) {
    SCOPED_TRACE(c.guards);
    const Packing& p = c.packing();
    EncodeResult r = encode_hello(p);
    ASSERT_TRUE(r.ok);
    std::vector<std::string> lines = lines_of(r.text);
    // Asserted rather than expected, since the checks below index lines up to 7.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], std::string("<<< HELLO.TXT for MS-DOS ( use ") + p.name + " ish ) [ 8 lines ] >>>");
    EXPECT_EQ(lines[1].substr(0, from_hex(c.header_hex).size()), from_hex(c.header_hex));
    // The encoder writes this line with header_packing(p), not with `p` itself, so its length is
    // checked apart from p.line_length.
    EXPECT_EQ(lines[1].size(), p.jis8_header ? 79u : 78u);
    EXPECT_EQ(lines[4].size(), static_cast<size_t>(p.line_length));
    EXPECT_EQ(lines[4].substr(0, from_hex(c.data_start_hex).size()), from_hex(c.data_start_hex));
    std::string end = from_hex(c.data_end_hex);
    EXPECT_EQ(lines[4].substr(lines[4].size() - end.size()), end);
    EXPECT_EQ(lines[7], "--- HELLO.TXT (8/8) ---");
    // The round trip also covers what the prefixes and suffixes above leave out, as the whole file
    // must come back from the text.
    std::vector<RestoredText> back = decode_texts(r.text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].data, kHello);
  }
}

TEST(HeaderRecord, FieldsOfTheWorkedExample) {
  HeaderRecord h;
  h.size = 7;
  h.name83 = name83_from("HELLO.TXT");
  h.dos_time = dos_time_from(1996, 3, 17, 12, 34, 56);
  std::vector<uint8_t> r = make_header_record(h, jis7_packing());
  // Multi-byte fields are stored low byte first: 07 00 00 00 is the size, 3F 00 the record length
  // 63. The time 5C 64 71 20 reads as 2071645C, whose halves are the DOS date 1996-03-17 and time
  // 12:34:56, the seconds kept as 28 pairs.
  const std::string expected_start = from_hex(
      "00 00 07 00 00 00 3F 00 3E 00 10 0D 48 45 4C 4C 4F 20 20 20 54 58 54 00 00 01 03 5C 64 71 20 00 00 00");
  ASSERT_EQ(r.size(), 63u);
  EXPECT_EQ(std::string(r.begin(), r.begin() + 34), expected_start);
  EXPECT_EQ(r[61], 0x8F) << "line CRC stored high byte first";
  EXPECT_EQ(r[62], 0x24);
  h.zone_west = -32400;  // JST
  r = make_header_record(h, jis7_packing());
  // The zone takes three bytes at offset 31, low byte first in two's complement: -32400 is FF8170,
  // hence 70 81 FF. Parsing must extend the sign again to get the negative value back.
  EXPECT_EQ(std::string(r.begin() + 31, r.begin() + 34), from_hex("70 81 FF"));
  std::optional<HeaderRecord> back = parse_header_record(r.data(), r.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->zone_west, -32400);
  EXPECT_EQ(back->size, 7u);
}

TEST(HeaderRecord, EightThreeNames) {
  // `field` is the stored form: eight characters of base and three of extension, padded with
  // spaces and without the dot, so 11 bytes in each case.
  struct NameCase { std::string name; std::string field; const char* guards; };
  const NameCase cases[] = {
      {"FOO.LZH", "FOO     LZH", "plain"},
      {"lower.tar.gz", "lower   gz ", "base to the first dot, extension after the last"},
      {"NOEXT", "NOEXT      ", "no dot"},
      {".hidden", "        hid", "dot first"},
      {"Long File Name.data", "LongFiledat", "spaces dropped, parts cut"},
      {"ABCDEFGHIJ.KLMNO", "ABCDEFGHKLM", "cut at 8 and 3"},
      {"ABCDEFG\x82\xA0.TXT", "ABCDEFG_TXT", "a two-byte character that does not fit"},
      {"AB\x95\\.TXT", "AB\x95\\    TXT", "a 5C trail byte stays with its lead byte"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(name83_from(c.name), c.field);
  }
}

TEST(Packings, RejectCharactersOutsideTheirAlphabet) {
  EncodeResult r = encode_hello(jis7_packing());
  std::string line = lines_of(r.text)[4];
  uint8_t record[80];
  // The unspoilt line has to decode first; otherwise the refusals below could come from something
  // other than the spoilt character.
  ASSERT_TRUE(jis7_packing().decode(line, record));
  struct Spoil { size_t at; char with; const char* guards; };
  // The first four characters carry 6 bits each and the 37 pairs after them 13 bits each. That is
  // 24 + 481 = 505 bits for the 504 of a 63-byte record, so values above 63 or 8191 can be written
  // but mean nothing.
  const Spoil spoils[] = {{10, '#', "'#' is not in J7"},
                          {10, '\xA1', "bytes of 80 and above are not jis7"},
                          {0, '~', "a first-four value above 63"},
                          {4, '~', "a pair value above 8191"}};
  for (const Spoil& s : spoils) {
    SCOPED_TRACE(s.guards);
    std::string bad = line;
    bad[s.at] = s.with;
    // The pair is characters 4 and 5, and both are changed to push its joint value past 8191.
    if (s.at == 4) bad[5] = '~';
    EXPECT_FALSE(jis7_packing().decode(bad, record));
  }
  EXPECT_FALSE(jis7_packing().decode(line.substr(0, 77), record)) << "a short line";
}

}  // namespace
}  // namespace ish
