// A posting of 2 MB saved as its separate files, restored through the front
// end from its first file named alone, from a middle one named alone, and
// from all of them named in any order, in both layouts of separate files.
#include <gtest/gtest.h>

#include <algorithm>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

struct Layout {
  const char* name;
  std::vector<std::string> settings;
};

const Layout kLayouts[] = {
    {"one text cut into files", {"MAXLINES=1500"}},
    {"volumes made by ISH.COM", {"MAXLINES=1500", "MULTIVOLIUM=ON"}},
};

TEST(PostingFiles, A2MBPostingFromAnyOfItsFiles) {
  const std::string original = test_support::pseudo_random(2u << 20, 2026);
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    // The posting is made on one drive and restored on another, so nothing left over from the
    // making can help the restoring run.
    UserRun maker;
    maker.drive().write_file("SRC/BIG.BIN", original);
    maker.drive().make_directory("POST");
    std::vector<std::string> settings = layout.settings;
    settings.push_back("ISHDIR=C:\\POST");
    test_support::ProgramOutcome made = maker.front_end("SRC", {"BIG.BIN"}, settings);
    ASSERT_EQ(made.status, 0) << made.error;
    const std::vector<std::string> files = maker.drive().names("POST");
    ASSERT_GE(files.size(), 15u) << "a posting of many files";

    std::vector<std::string> shuffled = files;
    std::reverse(shuffled.begin(), shuffled.end());
    // Reversing and then rotating by three leaves the names in neither rising nor falling order: 1
    // to 15 becomes 12, 11, ... 1, 15, 14, 13. The check for 15 files above keeps the rotation
    // inside the list.
    std::rotate(shuffled.begin(), shuffled.begin() + 3, shuffled.end());
    // One run each for the first file, the middle one (index 7 of 15) and all of them shuffled.
    const std::vector<std::string> namings[] = {{files.front()}, {files[files.size() / 2]}, shuffled};
    for (const std::vector<std::string>& named : namings) {
      SCOPED_TRACE(named.size() == 1 ? named.front() : "all files");
      UserRun user;
      // All files are copied even when one is named, so the front end has to find the others in
      // the folder itself.
      for (const std::string& f : files) user.drive().write_file("READ/" + f, maker.drive().read_file("POST/" + f).value_or(""));
      user.drive().make_directory("GOT");
      test_support::ProgramOutcome restored = user.front_end("READ", named, {"ZUVDIR=C:\\GOT"});
      EXPECT_EQ(restored.status, 0) << restored.error;
      std::string work = work_log(user.drive(), "READ");
      std::optional<std::string> got = user.drive().read_file("GOT/BIG.BIN");
      ASSERT_TRUE(got.has_value()) << dos::cp932_to_utf8(work);
      // A plain truth check keeps two megabytes of binary data out of the failure message.
      EXPECT_TRUE(*got == original);
      EXPECT_EQ(work.find(dos::utf8_to_cp932("■")), std::string::npos) << dos::cp932_to_utf8(work);
      EXPECT_FALSE(user.drive().exists("GOT/BIG.LZH")) << "the archive was an intermediate file";
    }
  }
}

}  // namespace
}  // namespace e2e
