// The outside programs as the front end starts them through COMMAND.COM:
// what a missing one does to the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/code_page.h"
#include "e2e/user_run.h"

namespace e2e {
namespace {

TEST(OutsidePrograms, AMissingProgramStopsTheRun) {
  struct Case {
    const char* removed;  // in C:\TOOLS
    const char* report;   // the calling step's report
  };
  const Case cases[] = {
      {"ISH.COM", "■13■ ISH.COM が見つかりません. (作成時)"},
      {"LHA.EXE", "■11■ LHA.EXE が見つかりません. (圧縮時)"},
      {"COMMAND.COM", "■11■ LHA.EXE が見つかりません. (圧縮時): C:\\TOOLS\\COMMAND.COM: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    UserRun user;
    std::filesystem::remove(user.drive().host(std::string("TOOLS/") + c.removed));
    user.drive().write_file("SRC/NOTE.TXT", "a note\r\n");
    test_support::ProgramCall call = user.call("ZUV-ISH.EXE", "SRC", {"NOTE.TXT"});
    // No search path: the host's own lha (lhasa) must not stand in.
    std::erase(call.environment, "PATH=/usr/bin:/bin");
    test_support::ProgramOutcome made = test_support::run_program(call);
    EXPECT_EQ(made.status, 1) << made.error;
    std::string console = dos::cp932_to_utf8(made.error);
    bool interpreter = std::string(c.removed) == "COMMAND.COM";
    // The interpreter's own word, where there is one to give it.
    EXPECT_EQ(console.find("Bad command or file name") != std::string::npos, !interpreter) << console;
    EXPECT_NE(console.find(c.report), std::string::npos) << console;
    // Nothing of the run is left but the work log.
    EXPECT_EQ(user.drive().names("SRC"), (std::vector<std::string>{"NOTE.TXT", "ZUV-ISH.LOG"}));
  }
}

TEST(OutsidePrograms, AMissingIshStopsARestore) {
  UserRun user;
  user.drive().write_file("SRC/NOTE.TXT", "a note\r\n");
  user.drive().make_directory("POST");
  ASSERT_EQ(user.front_end("SRC", {"NOTE.TXT"}, {"ISHDIR=C:\\POST"}).status, 0);
  std::vector<std::string> postings = user.drive().names("POST");
  ASSERT_EQ(postings.size(), 1u);
  user.drive().write_file("READ/SAVED.LOG", user.drive().read_file("POST/" + postings[0]).value_or(""));
  std::filesystem::remove(user.drive().host("TOOLS/ISH.COM"));
  test_support::ProgramCall call = user.call("ZUV-ISH.EXE", "READ", {"SAVED.LOG"});
  std::erase(call.environment, "PATH=/usr/bin:/bin");
  test_support::ProgramOutcome restored = test_support::run_program(call);
  EXPECT_EQ(restored.status, 1) << restored.error;
  std::string console = dos::cp932_to_utf8(restored.error);
  EXPECT_NE(console.find("Bad command or file name"), std::string::npos) << console;
  EXPECT_NE(console.find("■02■ ISH.COM が見つかりません. (復元時)"), std::string::npos) << console;
}

}  // namespace
}  // namespace e2e
