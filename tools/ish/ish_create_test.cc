// ISH.COM's create on files of a few MB: the text streams out in large
// pieces, and a refused write or a file that changes gives a failure.
#include <gtest/gtest.h>

#include "dos/memory/memory_dos.h"
#include "testing/test_data.h"
#include "ish/decoder.h"
#include "dos/memory/forwarding_dos.h"
#include "tools/ish/ish_command.h"

namespace ish {
namespace {

using test_support::pseudo_random;
using dos::ForwardingDos;

// Records what the output callback receives: the size of each call's bytes, and all the bytes
// joined in order so that they can be decoded afterwards.
struct Pieces {
  std::vector<size_t> sizes;
  std::string text;
};

TEST(IshCreateStreaming, AFewMegabytesComeOutInLargePieces) {
  const std::string data = pseudo_random(3u << 20, 31);
  struct Case {
    std::vector<std::string> arguments;
    // Only zero or non-zero matters: 0 marks a case whose text must split into more than two
    // volumes, 1 a case that must not.
    int volumes;
  };
  const Case cases[] = {
      {{"C:\\BIG.LZH", "/s7"}, 1},
      {{"C:\\BIG.LZH", "/ss", "/mv8000"}, 0},
      {{"C:\\BIG.LZH", "/sn", "/t0"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    dos::MemoryDos dos;
    dos.add_file("C:\\BIG.LZH", data);
    Pieces out;
    int status = run_ish(dos, c.arguments, [&out](std::string_view bytes) {
      out.sizes.push_back(bytes.size());
      out.text.append(bytes);
      return true;
    });
    ASSERT_EQ(status, 0) << dos.console_error_text();
    // Large writes, none of them the whole text.
    EXPECT_GE(out.sizes.size(), 3u);
    // The last piece is left out because it holds whatever remains and may be of any size.
    for (size_t i = 0; i + 1 < out.sizes.size(); ++i) EXPECT_GE(out.sizes[i], size_t{1} << 20);
    // A piece may run past 1 MiB by at most 8192 bytes, so the limit is 1048576 + 8192 = 1056768.
    for (size_t size : out.sizes) EXPECT_LE(size, (size_t{1} << 20) + 8192);
    std::vector<RestoredText> back = decode_texts(out.text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].status, TextStatus::kRestored);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(back[0].data == data);
    EXPECT_EQ(back[0].volumes_expected > 2, c.volumes == 0);
  }
}

TEST(IshCreateStreaming, ARefusedWriteIsAFailure) {
  dos::MemoryDos dos;
  dos.add_file("C:\\BIG.LZH", pseudo_random(3u << 20, 32));
  int calls = 0;
  // The first call gives 1 < 2 and is accepted; the second gives 2 < 2 and is refused, so a third
  // call would show up in the count.
  int status = run_ish(dos, {"C:\\BIG.LZH", "/s8"}, [&calls](std::string_view) { return ++calls < 2; });
  EXPECT_EQ(status, 2);
  EXPECT_EQ(calls, 2) << "nothing more is written after a refused piece";
  EXPECT_EQ(dos.console_error_text(), "ISH: cannot write the ISH text\n");
}

// The second reading of the file finds other bytes than the first.
class ChangingDos : public ForwardingDos {
 public:
  ChangingDos(dos::MemoryDos& inner, std::string later) : ForwardingDos(inner), later_(std::move(later)) {}
  std::unique_ptr<dos::File> open(std::string_view p, dos::Mode m) override {
    // Opens in other modes are not counted, as the mode is tested before the increment. The swap
    // comes just before the second binary read is opened, and later opens leave the new bytes in
    // place.
    if (m == dos::Mode::kReadBinary && ++opens_ == 2) inner_.add_file(p, later_);
    return inner_.open(p, m);
  }

 private:
  std::string later_;
  int opens_ = 0;
};

TEST(IshCreateStreaming, AFileThatChangesGivesNoText) {
  const std::string first = pseudo_random(400000, 33);
  std::string same_size = first;
  // Flipping one bit keeps the length at 400000, so comparing sizes cannot reveal this change.
  same_size[250000] ^= 1;
  struct Case {
    std::string later;
    std::vector<std::string> arguments;
    const char* guards;
  };
  const Case cases[] = {
      {first.substr(0, 1000), {"C:\\A.LZH", "/s7"}, "shorter"},
      {first + "more", {"C:\\A.LZH", "/s7"}, "longer"},
      {same_size, {"C:\\A.LZH", "/s7", "/mv1000"}, "the same size, a volume's CRC differs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos memory;
    memory.add_file("C:\\A.LZH", first);
    ChangingDos dos(memory, c.later);
    // The callback accepts every piece, so status 2 cannot come from a refused write.
    EXPECT_EQ(run_ish(dos, c.arguments, [](std::string_view) { return true; }), 2);
    EXPECT_EQ(memory.console_error_text(), "ISH: A.LZH : the file changed while it was read\n");
  }
}

}  // namespace
}  // namespace ish
