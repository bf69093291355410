// The size worked out before writing, the block length chosen from it, and
// the stored-or-compressed decision that rests on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/lha/lh5_encoder.h"
#include "tools/lha/lh5_test_support.h"
#include "tools/lha/test_support/lh5_parse.h"
#include "tools/lha/test_support/lh5_plan.h"
#include "tools/lha/test_support/packing.h"

namespace lzh {
namespace {

using test_data::decode_with_liblhasa;
using test_data::generated_text;
using test_data::random_bytes;

struct Input {
  const char* guards;
  std::string data;
};

std::vector<Input> inputs() {
  std::string every_byte;
  for (int i = 0; i < 256; ++i) every_byte.push_back(static_cast<char>(i));
  return {
      {"one literal: one-symbol P table", "z"},
      {"a run of one byte: a single C symbol made two", std::string(70000, 'a')},
      {"every byte value once: one-symbol T table", every_byte},
      {"random data: literals only", random_bytes(30000, 11)},
      {"text: long C tables, all distance classes", generated_text(150000, 12)},
      {"text, then random, then text again", generated_text(40000, 13) + random_bytes(40000, 14) +
                                                 generated_text(40000, 15)},
  };
}

// The whole decision between stored and compressed rests on this count, so
// it must agree with the writer for every table form and block cut.
TEST(Lh5Plan, CountedSizeIsTheWrittenSize) {
  for (const Input& input : inputs()) {
    SCOPED_TRACE(input.guards);
    const std::vector<Lh5Code> codes = parse_lh5(input.data);
    for (size_t block : {size_t{1}, size_t{2}, size_t{3}, size_t{4096}, size_t{8192}, size_t{32768}, size_t{65535}}) {
      SCOPED_TRACE("block of " + std::to_string(block) + " codes");
      EXPECT_EQ(lh5_packed_size(codes, block), encode_lh5_blocks(codes, block).size());
    }
  }
}

// The written stream cuts its blocks by cost: never larger than the best
// cut into equal blocks, and smaller where the data changes its character.
TEST(Lh5Plan, PicksTheSmallestBlockLength) {
  for (const Input& input : inputs()) {
    SCOPED_TRACE(input.guards);
    const Lh5Plan plan = plan_lh5(input.data);
    const std::string packed = compress_lh5(input.data);
    EXPECT_LE(packed.size(), plan.packed_size);
    if (std::string_view(input.guards).starts_with("text, then random")) {
      EXPECT_LT(packed.size(), plan.packed_size);
    }
    for (size_t block : kBlockCodeChoices) {
      EXPECT_LE(plan.packed_size, encode_lh5_blocks(plan.codes, block).size()) << "blocks of " << block;
    }
    EXPECT_TRUE(decode_with_liblhasa(packed, input.data.size()) == input.data) << "round trip";
  }
}

TEST(Lh5Plan, EmptyDataHasNothingToWrite) {
  const Lh5Plan plan = plan_lh5("");
  EXPECT_TRUE(plan.codes.empty());
  EXPECT_EQ(plan.packed_size, 0u);
}

// The search thins out inside long stretches of literals; data that turns
// compressible later, or repeats an earlier stretch of noise, must still be
// compressed.
TEST(Packing, CompressesWhatShrinksOnlyLater) {
  const std::string noise = random_bytes(60000, 21);
  struct Case {
    const char* guards;
    std::string data;
    size_t at_most;  // packed bytes
  };
  const Case cases[] = {
      {"noise, then text", noise + generated_text(200000, 22), noise.size() + 60000},
      {"noise whose last 7,993 bytes come again", noise + noise.substr(noise.size() - 7993),
       noise.size() + 1000},
      {"noise, then a run of one byte", noise + std::string(50000, '\0'), noise.size() + 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    const PackedData packed = pack_smallest(c.data);
    EXPECT_STREQ(packed.packing->method, "-lh5-");
    EXPECT_LE(packed.bytes.size(), c.at_most);
    EXPECT_TRUE(decode_with_liblhasa(packed.bytes, c.data.size()) == c.data) << "round trip";
  }
}

TEST(Packing, CompressedOnlyWhenStrictlySmaller) {
  struct Case {
    const char* guards;
    std::string data;
    const char* method;
  };
  const Case cases[] = {
      {"noise", random_bytes(100000, 23), "-lh0-"},
      // Blocks cut by cost give the text its own tables: 300 bytes of it
      // save more than the block costs, 20 bytes do not.
      {"noise with a short text inside", random_bytes(50000, 24) + generated_text(300, 25) + random_bytes(50000, 26),
       "-lh5-"},
      {"noise with a very short text inside",
       random_bytes(50000, 24) + generated_text(20, 25) + random_bytes(50000, 26), "-lh0-"},
      {"text", generated_text(20000, 27), "-lh5-"},
      {"two bytes", "ab", "-lh0-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    const PackedData packed = pack_smallest(c.data);
    const std::string lh5 = compress_lh5(c.data);
    ASSERT_STREQ(packed.packing->method, c.method);
    if (lh5.size() < c.data.size()) {
      EXPECT_TRUE(packed.bytes == lh5);
    } else {
      EXPECT_TRUE(packed.bytes == c.data);
    }
  }
}

}  // namespace
}  // namespace lzh
