// An open that fails after its exclusive create (fdopen refused, as when
// memory runs out), made real by a shim loaded into every program of the
// run: the name just made must go again. Left behind, an empty ISH0000.$$$
// passed for a name in use and an empty ZUV-ISH.LCK held the folder for
// every later run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

struct Name {
  std::string prefix;
  std::string suffix;
  std::string pattern() const { return prefix + "*" + suffix; }
  bool matches(const std::string& name) const {
    return name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
  }
};

std::vector<std::string> left(test_support::TempDrive& drive, const std::string& dir, const Name& name) {
  std::vector<std::string> found;
  for (const std::string& entry : drive.names(dir)) {
    if (name.matches(entry)) found.push_back(entry);
  }
  return found;
}

// The settings that make fdopen fail for the files of that name: `times`
// calls in each process, or every one when it is negative.
std::vector<std::string> failing(const Name& name, int times) {
  std::vector<std::string> settings = {std::string("LD_PRELOAD=") + ZUV_FAILING_FDOPEN,
                                       "ZUV_FAIL_FDOPEN=" + name.pattern()};
  if (times >= 0) settings.push_back("ZUV_FAIL_FDOPEN_TIMES=" + std::to_string(times));
  return settings;
}

TEST(FailedOpen, TheProgramsRemoveWhatTheyCreatedAndFail) {
  struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> arguments;
    Name name;
    int times;
  };
  const Case cases[] = {
      {"ISH.COM's first piece file", "ISH.COM", {"IN.TXT", "/r"}, {"ISH", ".$$$"}, 1},
      {"ISH.COM's piece files, every one", "ISH.COM", {"IN.TXT", "/r"}, {"ISH", ".$$$"}, -1},
      {"LHA.EXE's new archive", "LHA.EXE", {"a", "NEW", "DATA.BIN"}, {"LHA$", ".TMP"}, 1},
      {"hdrcut's cut file", "HDRCUT.EXE", {"DATA.BIN"}, {"HDRC", ".TMP"}, 1},
      {"the front end's posting file", "ZUV-ISH.EXE", {"DATA.BIN"}, {"ZUVI", ".TMP"}, 1},
  };
  const std::string data = test_support::pseudo_random(5000, 17);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserRun user;
    user.drive().write_file("RUN/IN.TXT", test_support::testdata_file("ish/rand1000.s7.ish"));
    user.drive().write_file("RUN/DATA.BIN", data);
    test_support::ProgramOutcome outcome = user.tool(c.program, "RUN", c.arguments, failing(c.name, c.times));
    EXPECT_TRUE(outcome.started);
    EXPECT_GE(outcome.status, 1) << dos::cp932_to_utf8(outcome.error);
    EXPECT_LT(outcome.status, 128) << "ended by a signal or the time limit";
    EXPECT_EQ(left(user.drive(), "RUN", c.name), std::vector<std::string>{});
    EXPECT_EQ(user.drive().read_file("RUN/DATA.BIN"), data) << "the input is untouched";
    EXPECT_FALSE(user.drive().exists("RUN/ZUV-ISH.LCK"));
  }
}

// The lock cannot be opened once its name is made: the run goes on (as in
// a folder where nothing can be made), and the next run finds the folder
// free instead of a lock that nobody holds.
TEST(FailedOpen, AFailedLockLeavesNoLockForTheNextRun) {
  UserRun user;
  user.drive().write_file("RUN/DATA.BIN", test_support::pseudo_random(5000, 18));
  test_support::ProgramOutcome first =
      user.front_end("RUN", {"DATA.BIN"}, failing({"ZUV-ISH", ".LCK"}, 1));
  EXPECT_EQ(first.status, 0) << dos::cp932_to_utf8(first.error);
  EXPECT_FALSE(user.drive().exists("RUN/ZUV-ISH.LCK"));
  test_support::ProgramOutcome next = user.front_end("RUN", {"DATA.BIN"});
  EXPECT_EQ(next.error.find("ZUV-ISH.LCK"), std::string::npos) << dos::cp932_to_utf8(next.error);
  EXPECT_FALSE(user.drive().exists("RUN/ZUV-ISH.LCK"));
}

}  // namespace
}  // namespace e2e
