// ISH.COM restoring a posting saved as separate files from any one of them.
#include <gtest/gtest.h>

#include <algorithm>

#include "dos/memory/memory_dos.h"
#include "testing/test_data.h"
#include "ish/encoder.h"
#include "tools/ish/ish_command.h"
#include "ish/test_files.h"
#include "tools/ish/posting_for_tests.h"

namespace ish {
namespace {

using ish::testing_support::posting;

// Restores BIG.LZH from the pieces of a posting, stored as numbered files in C:\P of an in-memory
// DOS, while the command names just one of them. Each test cuts pseudo-random data with posting(),
// adds the pieces under volume_name() and calls run(), then compares the exit status, the console
// text and the files left behind. The MemoryDos carries its files and console text from one run to
// the next, which the test with repeated runs depends on.
struct IshRun {
  int status;
  std::string console;
};

IshRun run(dos::MemoryDos& dos, const std::string& file) {
  // The console text keeps growing over the runs on one MemoryDos, so its length beforehand marks
  // where this run's part begins. Without the cut, a message from an earlier run could satisfy a
  // later check.
  const size_t before = dos.console_error_text().size();
  int status = run_ish(dos, {file, "/r", "C:\\OUT"}, [](std::string_view) { return true; });
  return {status, dos.console_error_text().substr(before)};
}

std::string volume_name(size_t k) {
  char name[16];
  // k counts from 0 and the extension from 1: k = 0 gives C:\P\BIG.I01, k = 9 gives C:\P\BIG.I10.
  std::snprintf(name, sizeof name, "BIG.I%02zu", k + 1);
  return std::string("C:\\P\\") + name;
}

TEST(IshRestore, APostingInSeparateFilesFromAnyOfThem) {
  const std::string data = test_support::pseudo_random(120000, 77);
  struct Layout {
    bool volumes;
    size_t files;
    const char* name;
  };
  const Layout layouts[] = {{false, 6, "one text cut"}, {true, 0, "a volume a file"}, {true, 7, "volumes cut"}};
  for (const Layout& layout : layouts) {
    const std::vector<std::string> files = posting(data, layout.volumes, layout.files);
    ASSERT_GE(files.size(), 4u);
    // The first, a middle and the last file: with 6 files, indexes 0, 3 and 5. Starting past the
    // first one makes the command look backwards for the beginning.
    for (size_t named : {size_t{0}, files.size() / 2, files.size() - 1}) {
      SCOPED_TRACE(std::string(layout.name) + ", named file " + std::to_string(named));
      dos::MemoryDos dos;
      dos.add_directory("C:\\OUT");
      for (size_t k = 0; k < files.size(); ++k) dos.add_file(volume_name(k), files[k]);
      IshRun r = run(dos, volume_name(named));
      EXPECT_EQ(r.status, 0) << r.console;
      EXPECT_TRUE(dos.file("C:\\OUT\\BIG.LZH") == data);
      // substr(5) drops the "C:\P\" prefix, so with six files the text looked for is "from BIG.I01
      // to BIG.I06", whichever file was named.
      EXPECT_NE(r.console.find("from BIG.I01 to " + volume_name(files.size() - 1).substr(5)), std::string::npos)
          << r.console;
    }
  }
}

TEST(IshRestore, EachFileOfAPostingInTurnRestoresOnceAndCallsTheRestDone) {
  const std::string data = test_support::pseudo_random(60000, 78);
  const std::vector<std::string> files = posting(data, true, 0);
  dos::MemoryDos dos;
  dos.add_directory("C:\\OUT");
  for (size_t k = 0; k < files.size(); ++k) dos.add_file(volume_name(k), files[k]);
  std::vector<size_t> order(files.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = (k * 3 + 1) % order.size();
  std::sort(order.begin(), order.end());
  std::rotate(order.begin(), order.begin() + 2, order.end());  // not in volume order
  for (size_t k : order) {
    IshRun r = run(dos, volume_name(k));
    EXPECT_EQ(r.status, 0) << r.console;
    // The first run writes BIG.LZH; the later ones find the same bytes there and must still end
    // with status 0.
    if (k != order.front()) {
      EXPECT_NE(r.console.find("restored already"), std::string::npos) << r.console;
    }
  }
  EXPECT_TRUE(dos.file("C:\\OUT\\BIG.LZH") == data);
}

TEST(IshRestore, APostingWithAFileMissingGivesNoFile) {
  const std::string data = test_support::pseudo_random(120000, 79);
  // The cut also picks the layout: 0 gives a volume a file, 6 gives one text cut into six.
  for (size_t cut : {size_t{0}, size_t{6}}) {
    SCOPED_TRACE(cut == 0 ? "a volume a file" : "one text cut");
    const std::vector<std::string> files = posting(data, cut == 0, cut);
    dos::MemoryDos dos;
    dos.add_directory("C:\\OUT");
    for (size_t k = 0; k < files.size(); ++k)
      if (k != 2) dos.add_file(volume_name(k), files[k]);
    IshRun r = run(dos, volume_name(0));
    EXPECT_EQ(r.status, 1) << r.console;
    EXPECT_FALSE(dos.file("C:\\OUT\\BIG.LZH").has_value());
    // The full listing is compared, in order: both directories, then the pieces that were added.
    // BIG.I03 is left out, and the others keep their numbers so that the gap shows.
    std::vector<std::string> expected{"C:\\OUT\\", "C:\\P\\"};
    for (size_t k = 0; k < files.size(); ++k)
      if (k != 2) expected.push_back(volume_name(k));
    EXPECT_EQ(dos.listing(), expected) << "no temporary file left";
  }
}

TEST(IshRestore, AnotherFileUnderTheNameIsStillAClash) {
  const std::string data = test_support::pseudo_random(60000, 80);
  const std::vector<std::string> files = posting(data, false, 3);
  dos::MemoryDos dos;
  dos.add_directory("C:\\OUT");
  // The same size as the posting's data with only the last byte replaced, so comparing sizes
  // cannot tell the two apart.
  dos.add_file("C:\\OUT\\BIG.LZH", data.substr(0, data.size() - 1) + "!");
  for (size_t k = 0; k < files.size(); ++k) dos.add_file(volume_name(k), files[k]);
  IshRun r = run(dos, volume_name(0));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("file already exists"), std::string::npos) << r.console;
  EXPECT_EQ(dos.file("C:\\OUT\\BIG.LZH"), data.substr(0, data.size() - 1) + "!");
}

}  // namespace
}  // namespace ish
