// Encoder and decoder together, at every line and block boundary.
#include <gtest/gtest.h>

#include <algorithm>

#include "ish/decoder.h"
#include "ish/encoder.h"
#include "ish/text_layout.h"
#include "ish/volumes_for_tests.h"
#include "testing/test_data.h"

namespace ish {
namespace {

using test_support::pseudo_random;
using testing_support::split_volumes;

// Pointers to the accessors, so no packing is fetched during static initialization.
const Packing& (*const kPackings[])() = {jis7_packing, jis8_packing, shift_jis_packing,
                                        non_kana_packing};

// Sizes on both sides of a full line (D bytes) and a full block (D*D), plus the empty file. For
// shift_jis, D = 70 gives 0, 1, 67 to 71, 4897 to 4901 and 9805.
std::vector<size_t> boundary_sizes(const Packing& p) {
  const size_t d = static_cast<size_t>(data_bytes(p));
  return {0, 1, d - 3, d - 2, d - 1, d, d + 1, d * d - 3, d * d - 2, d * d - 1, d * d, d * d + 1,
          2 * d * d + 5};
}

TEST(RoundTrip, EveryBoundaryEveryEncoding) {
  const int titles[] = {0, 4, 50};
  for (auto packing : kPackings) {
    const Packing& p = packing();
    for (size_t size : boundary_sizes(p)) {
      for (int t : titles) {
        SCOPED_TRACE(std::string(p.name) + " size " + std::to_string(size) + " titles " + std::to_string(t));
        std::string data = pseudo_random(size, static_cast<uint32_t>(size));
        EncodeOptions o;
        o.packing = &p;
        o.name = "DATA.BIN";
        o.title_every = t;
        EncodeResult r = encode(data, o);
        ASSERT_TRUE(r.ok) << r.reason;
        std::vector<RestoredText> back = decode_texts(r.text);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].status, TextStatus::kRestored);
        EXPECT_TRUE(back[0].data == data);
        // A mark other than 'o' means a line had to be rebuilt from the check lines, which would
        // hide an encoding error from the data comparison above.
        EXPECT_EQ(back[0].marks.find_first_not_of('o'), std::string::npos) << back[0].marks;
      }
    }
  }
}

TEST(RoundTrip, MultiVolumeAnyOrderAndCount) {
  for (auto packing : kPackings) {
    const Packing& p = packing();
    // Worked out for the 1 MiB file but used for all five sizes, so the test relies on the volume
    // size not changing with the file size. The 50 must agree with the title spacing encode()
    // uses, since the options below leave title_every alone.
    const uint32_t s = volume_size_for(p, 1u << 20, 300, 50);
    ASSERT_GT(s, 0u);
    // Exact multiples of the volume size and more than eight volumes are
    // where multi-volume restoring usually breaks.
    const size_t sizes[] = {2 * size_t{s} - 1, 2 * size_t{s}, 2 * size_t{s} + 1, 9 * size_t{s}, 1u << 20};
    // 2 * s fills two volumes exactly; one byte more needs a third.
    for (size_t size : sizes) {
      SCOPED_TRACE(std::string(p.name) + " size " + std::to_string(size));
      std::string data = pseudo_random(size, 7);
      EncodeOptions o;
      o.packing = &p;
      o.name = "BIG.LZH";
      o.line_limit = 300;
      EncodeResult r = encode(data, o);
      ASSERT_TRUE(r.ok) << r.reason;
      EXPECT_EQ(static_cast<uint64_t>(r.volumes), volume_count(size, s));
      std::vector<std::string> volumes = split_volumes(r.text);
      ASSERT_EQ(volumes.size(), static_cast<size_t>(r.volumes));
      // The last volume now comes first, each behind a line of mail, so the volumes must be
      // matched by their headers and not by position.
      std::reverse(volumes.begin(), volumes.end());
      std::string shuffled;
      for (const std::string& v : volumes) shuffled += "some mail text\n" + v;
      std::vector<RestoredText> back = decode_texts(shuffled);
      ASSERT_EQ(back.size(), 1u);
      EXPECT_EQ(back[0].status, TextStatus::kRestored);
      EXPECT_EQ(back[0].volumes_found, r.volumes);
      EXPECT_TRUE(back[0].data == data);
      // One volume missing leaves nothing.
      volumes.erase(volumes.begin() + 1);
      // In the reversed list, index 1 was the last volume but one: volume 1 of two, volume 2 of
      // three.
      std::string partial;
      for (const std::string& v : volumes) partial += v;
      back = decode_texts(partial);
      ASSERT_EQ(back.size(), 1u);
      EXPECT_EQ(back[0].status, TextStatus::kVolumesMissing);
      EXPECT_TRUE(back[0].data.empty());
    }
  }
}

TEST(RoundTrip, OneMegabyteWithTitlesInEveryEncoding) {
  const std::string data = pseudo_random(1u << 20, 99);
  for (auto packing : kPackings) {
    SCOPED_TRACE(packing().name);
    EncodeOptions o;
    o.packing = &packing();
    o.name = "MEGA.BIN";
    o.line_end = "\r\n";
    EncodeResult r = encode(data, o);
    ASSERT_TRUE(r.ok);
    std::vector<RestoredText> back = decode_texts(r.text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0].data == data);
  }
}

TEST(TextLayout, VolumeSizesForThreeHundredLines) {
  struct SizeCase { const Packing& (*packing)(); uint32_t s; };
  // For shift_jis a block holds 70 * 70 = 4900 bytes, so 14698 is three whole blocks less two
  // bytes.
  const SizeCase cases[] = {{jis7_packing, 14398}, {jis8_packing, 17422},
                            {shift_jis_packing, 14698}, {non_kana_packing, 17422}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.packing().name);
    EXPECT_EQ(volume_size_for(c.packing(), 102400, 300, 50), c.s);
  }
  EXPECT_EQ(volume_size_for(jis7_packing(), 102400, 80, 50), 0u) << "a limit of 80 splits nothing";
  EXPECT_EQ(volume_size_for(jis7_packing(), 1000, 300, 50), 0u) << "a file that fits stays whole";
  // With zero whole blocks, blocks * 4900 - 2 would wrap to 4294967294 in a uint32_t.
  EXPECT_EQ(volume_size_for(shift_jis_packing(), 102400, 81, 50), 0u)
      << "no whole block under the limit: no wrapped volume size";
}

TEST(Encoder, RefusesTitlesAfterEveryLine) {
  EncodeOptions o;
  o.packing = &jis7_packing();
  o.name = "A";
  o.title_every = 1;
  // A refusal must come with empty text, so that no partial text can be written out.
  EncodeResult r = encode("abc", o);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.text.empty());
}

}  // namespace
}  // namespace ish
