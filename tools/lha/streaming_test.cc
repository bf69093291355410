// Packing and unpacking in bounded pieces: inputs of a few megabytes
// through buffers far smaller than they are, each piece bounded, the
// results the same as with the usual sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "tools/lha/archive_reader.h"
#include "tools/lha/archive_writer.h"
#include "tools/lha/crc16.h"
#include "tools/lha/lh5_encoder.h"
#include "tools/lha/lh5_test_support.h"

namespace lzh {
namespace {

using test_data::decode_with_liblhasa;
using test_data::generated_text;
using test_data::random_bytes;

// Text, an incompressible stretch and text again: a few MB.
std::string mixed_input() {
  // 3,100,000 bytes in all. The random stretch does not shrink, so the size limit checked below
  // has to be met by the two texts alone.
  return generated_text(1'500'000, 21) + random_bytes(400'000, 22) + generated_text(1'200'000, 23);
}

// A source that records the largest piece asked of it.
class CountingSource final : public PackSource {
 public:
  explicit CountingSource(std::string_view bytes) : inner_(bytes) {}
  size_t read(char* buffer, size_t size) override {
    // The size asked for is recorded, not the size returned: near the end of the input a short
    // answer would hide a request that is too large.
    largest_ask = std::max(largest_ask, size);
    return inner_.read(buffer, size);
  }
  bool failed() const override { return false; }
  bool rewind() override {
    ++rewinds;
    return inner_.rewind();
  }
  size_t largest_ask = 0;
  int rewinds = 0;

 private:
  MemorySource inner_;
};

// The two callbacks measure the largest read, the largest write and the number of writes, and the
// round trip shows that borders between chunks leave the stream intact.
TEST(Streaming, Lh5StreamIsWrittenAsItIsMade) {
  const std::string mixed = mixed_input();
  const std::string small = generated_text(200'000, 29) + random_bytes(50'000, 30);
  struct Case {
    const std::string* input;
    size_t chunk;
  };
  for (const Case& c : {Case{&small, 1000}, Case{&mixed, 8193}, Case{&mixed, 65536}, Case{&mixed, kLh5Chunk},
                        Case{&mixed, 4 * kLh5Chunk}}) {
    const std::string& input = *c.input;
    const size_t chunk = c.chunk;
    SCOPED_TRACE("chunks of " + std::to_string(chunk));
    size_t at = 0;
    size_t largest_read = 0;
    size_t largest_write = 0;
    size_t writes = 0;
    std::string packed;
    const bool done = compress_lh5_stream(
        [&](char* buffer, size_t size) {
          largest_read = std::max(largest_read, size);
          // Falls to 0 once the input is used up, which is how the encoder learns of the end.
          const size_t n = std::min(size, input.size() - at);
          std::copy_n(input.data() + at, n, buffer);
          at += n;
          return n;
        },
        [&](std::string_view bytes) {
          largest_write = std::max(largest_write, bytes.size());
          ++writes;
          packed += bytes;
          return true;
        },
        chunk);
    ASSERT_TRUE(done);
    EXPECT_LE(largest_read, chunk);
    // A chunk's output never exceeds the chunk by more than its tables.
    EXPECT_LE(largest_write, chunk + chunk / 8 + 4096);
    // For 250,000 bytes in chunks of 1000 this asks for more than 125 writes, so not every chunk
    // has to cause a write of its own.
    EXPECT_GT(writes, input.size() / chunk / 2) << "written as it goes, not at the end";
    // For the 3,100,000-byte input the limit is 1,860,000 bytes; the random stretch takes 400,000
    // of them, which leaves about 54% for the text.
    EXPECT_LT(packed.size(), input.size() * 6 / 10);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, megabytes of them,
    // on a mismatch.
    EXPECT_TRUE(decode_with_liblhasa(packed, input.size()) == input) << "round trip";
  }
}

// A large chunk of literals: no block may hold more codes than its count
// field (65,535).
TEST(Streaming, LargeChunksOfLiteralsStayDecodable) {
  // Random bytes offer hardly any matches, so this makes close to 1,100,000 codes. The 2 MiB chunk
  // has room for all of them, yet they need at least 17 blocks of 65,535.
  const std::string input = random_bytes(1'100'000, 31);
  size_t at = 0;
  std::string packed;
  ASSERT_TRUE(compress_lh5_stream(
      [&](char* buffer, size_t size) {
        const size_t n = std::min(size, input.size() - at);
        std::copy_n(input.data() + at, n, buffer);
        at += n;
        return n;
      },
      [&](std::string_view bytes) {
        packed += bytes;
        return true;
      },
      2 * 1024 * 1024));
  EXPECT_TRUE(decode_with_liblhasa(packed, input.size()) == input);
}

// The writer takes its first piece and refuses the second; a count of exactly two means it is not
// called again. The input makes 30 chunks of 10,000 bytes, so an encoder that read on would reach
// its end.
TEST(Streaming, Lh5StreamStopsWhenTheWriterRefuses) {
  const std::string input = generated_text(300'000, 24);
  size_t at = 0;
  int writes = 0;
  const bool done = compress_lh5_stream(
      [&](char* buffer, size_t size) {
        const size_t n = std::min(size, input.size() - at);
        std::copy_n(input.data() + at, n, buffer);
        at += n;
        return n;
      },
      [&](std::string_view) { return ++writes < 2; }, 10'000);
  EXPECT_FALSE(done);
  EXPECT_EQ(writes, 2);
  EXPECT_LT(at, input.size()) << "nothing more read once the writer refused";
}

// The member as the reader sees it, and its data through small pieces.
std::string read_back(const std::string& archive, size_t piece, const char* method) {
  const ArchiveListing listing = list_archive(archive);
  EXPECT_EQ(listing.end, ArchiveEnd::kClean);
  // The ASSERT macros work only in functions returning void, hence the failure and return by hand;
  // going on would index a list that may be empty.
  if (listing.members.size() != 1) {
    ADD_FAILURE() << "members: " << listing.members.size();
    return {};
  }
  EXPECT_EQ(listing.members[0].header.method, method);
  std::string data;
  size_t largest = 0;
  EXPECT_EQ(member_data(
                archive, listing.members[0],
                [&](std::string_view bytes) {
                  largest = std::max(largest, bytes.size());
                  data += bytes;
                  return true;
                },
                piece),
            DataResult::kOk);
  EXPECT_LE(largest, piece);
  return data;
}

TEST(Streaming, MembersPackAndUnpackThroughSmallPieces) {
  struct Case {
    const char* guards;
    std::string data;
    const char* method;
  };
  const Case cases[] = {
      {"text and random: compressed", mixed_input(), "-lh5-"},
      {"random: stored after -lh5- gave up", random_bytes(2'000'000, 25), "-lh0-"},
      {"empty: stored, nothing compressed", "", "-lh0-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    for (size_t piece : {size_t{4096}, size_t{100'000}}) {
      SCOPED_TRACE("pieces of " + std::to_string(piece));
      CountingSource source(c.data);
      MemoryTarget target;
      const WrittenMember member = write_member("DATA.BIN", 0x3C210000, c.data.size(), source, target, piece);
      ASSERT_EQ(member.result, MemberWrite::kWritten);
      EXPECT_STREQ(member.method, c.method);
      EXPECT_LE(source.largest_ask, piece);
      EXPECT_EQ(member.original_size, c.data.size());
      EXPECT_EQ(target.position(), target.bytes().size()) << "the target stands after the member";
      if (std::string_view(c.method) == "-lh0-") {
        EXPECT_EQ(member.packed_size, c.data.size());
      }
      // Nothing of an abandoned -lh5- attempt may stay behind the data.
      const std::string archive = target.bytes() + std::string(1, '\0');
      // The final 1 is the end byte added above; left-over packed bytes would make the archive
      // longer than this sum.
      EXPECT_EQ(archive.size(), list_archive(archive).members.at(0).data_offset + member.packed_size + 1);
      // 777 does not divide 4096, so the pieces read do not line up with the pieces written.
      EXPECT_TRUE(read_back(archive, piece == 4096 ? 777 : piece, c.method) == c.data);
    }
  }
}

// A source whose second reading differs from the first, or fails.
class ChangingSource final : public PackSource {
 public:
  // The limit fail_after counts from the start of each pass, as rewind() resets at_; SIZE_MAX
  // means no failure.
  ChangingSource(std::string first, std::string second, size_t fail_after)
      : first_(std::move(first)), second_(std::move(second)), fail_after_(fail_after) {}
  size_t read(char* buffer, size_t size) override {
    const std::string& now = pass_ == 0 ? first_ : second_;
    // A read that reaches the limit still returns its bytes and the next one fails: with a limit
    // of 300,000 and requests of 50,000, six reads succeed and the seventh returns 0. Only
    // failed() tells that 0 from the end of the data.
    if (at_ >= fail_after_) {
      failed_ = true;
      errno = EIO;
      return 0;
    }
    const size_t n = std::min({size, now.size() - at_, fail_after_ - at_});
    std::copy_n(now.data() + at_, n, buffer);
    at_ += n;
    return n;
  }
  bool failed() const override { return failed_; }
  // Every pass after the first reads second_. An earlier failure is not cleared.
  bool rewind() override {
    ++pass_;
    at_ = 0;
    return true;
  }

 private:
  std::string first_;
  std::string second_;
  size_t fail_after_;
  size_t at_ = 0;
  int pass_ = 0;
  bool failed_ = false;
};

// The size given to write_member is that of the first reading. In the first case this is 600,000
// bytes, but the second pass yields only 1000, which must be reported as a change and not stored
// short. Random data makes compression give up, so that a second pass takes place.
TEST(Streaming, AFileThatChangesOrFailsGivesNoMember) {
  const std::string random = random_bytes(600'000, 26);
  struct Case {
    const char* guards;
    std::string first;
    std::string second;
    size_t fail_after;
    MemberWrite result;
  };
  const Case cases[] = {
      {"shrank before it was read again for storing", random, random.substr(0, 1000), SIZE_MAX,
       MemberWrite::kChanged},
      {"read error part-way through", generated_text(600'000, 27), "", 300'000, MemberWrite::kReadFailed},
      {"read error while storing", random, random, 500'000, MemberWrite::kReadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    ChangingSource source(c.first, c.second, c.fail_after);
    MemoryTarget target;
    EXPECT_EQ(write_member("X.BIN", 0, c.first.size(), source, target, 50'000).result, c.result);
  }
}

// Offsets 0 to 8 cover every alignment within eight bytes. As 7 and 8 share no factor, the lengths
// also leave every remainder modulo 8, starting with the empty input.
TEST(Crc16, TablesAgreeWithTheBitwiseDefinition) {
  const std::string data = random_bytes(300, 28);
  for (size_t start = 0; start < 9; ++start) {
    for (size_t length = 0; length + start <= data.size(); length += 7) {
      uint16_t bitwise = 0;
      for (size_t i = start; i < start + length; ++i) {
        bitwise ^= static_cast<unsigned char>(data[i]);
        // Low bit first: a single byte 0x01 becomes 0xA001, then 0xF001, and 0xC0C1 after the
        // eighth step.
        for (int bit = 0; bit < 8; ++bit) bitwise = (bitwise & 1) ? (bitwise >> 1) ^ 0xA001 : bitwise >> 1;
      }
      ASSERT_EQ(crc16(std::string_view(data).substr(start, length)), bitwise) << start << "+" << length;
    }
  }
}

}  // namespace
}  // namespace lzh
