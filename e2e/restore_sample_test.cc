// The sample conference log restored as a user restores it.
#include <gtest/gtest.h>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

struct Restored {
  const char* name;
  const char* sha256;
};
// Digests of the three restored files; two of them come out of archives that are named differently
// from the file inside.
constexpr Restored kSampleFiles[] = {
    {"GPL-2", "8177f97513213526df2cf6184d8ff986c675afb514d4e68a404010521b880643"},
    {"LONG.TXT", "1211b353951c19b6e69a28c1f7ed5bdf123015e6e22b5d3109135c76f8488188"},
    {"MEMO.TXT", "52dcf610683ae7b07f31073b60e93ac02bf2540dc312753cf66ef706eb0dd7c6"},
};

std::string sample_log() {
  // ZUV_SOURCE_DIR must be defined by the build as a string literal. An unreadable sample gives an
  // empty log, which then shows up as failed restores, not as a read error.
  return test_support::read_host_file(std::string(ZUV_SOURCE_DIR) + "/samples/CONF-LOG.TXT").value_or("");
}

TEST(RestoreSample, ConferenceLogGivesItsThreeFiles) {
  UserRun user;
  user.drive().write_file("WORK/CONF-LOG.TXT", sample_log());
  user.drive().make_directory("OUT");

  test_support::ProgramOutcome outcome = user.front_end("WORK", {"CONF-LOG.TXT"}, {"ZUVDIR=C:\\OUT"});
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, 0) << outcome.error;

  for (const Restored& file : kSampleFiles) {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(user.sha256(std::string("OUT/") + file.name), file.sha256);
  }
  // The archives were intermediate files.
  EXPECT_FALSE(user.drive().exists("OUT/GPL2.LZH"));
  EXPECT_FALSE(user.drive().exists("OUT/PLAYS.LZH"));

  std::string log = work_log(user.drive(), "WORK");
  std::string clean_end = dos::utf8_to_cp932(
      "C:\\TOOLS\\ZUV-ISH.EXE はエラーを検知せず(たぶん正常に)終了しました.\r\n");
  // The length is checked first because the subtraction below is unsigned: a log shorter than the
  // closing line would wrap to a huge offset and make substr throw.
  ASSERT_GE(log.size(), clean_end.size());
  EXPECT_EQ(log.substr(log.size() - clean_end.size()), clean_end) << dos::cp932_to_utf8(log);
  EXPECT_EQ(log.find(dos::utf8_to_cp932("■")), std::string::npos) << dos::cp932_to_utf8(log);
}

// No ZUVDIR is set here, and the reader's own MEMO.TXT lies in the folder of the run, in the way
// of the restored one.
TEST(RestoreSample, RestoredFileInTheWayIsReportedAndKept) {
  UserRun user;
  user.drive().write_file("WORK/CONF-LOG.TXT", sample_log());
  user.drive().write_file("WORK/MEMO.TXT", "mine\r\n");

  test_support::ProgramOutcome outcome = user.front_end("WORK", {"CONF-LOG.TXT"});
  // The collision does not change the exit status; it is the work log that has to tell of it,
  // which the last two checks look for.
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(user.drive().read_file("WORK/MEMO.TXT"), "mine\r\n");
  std::string log = work_log(user.drive(), "WORK");
  EXPECT_NE(log.find(dos::utf8_to_cp932("■23■")), std::string::npos) << dos::cp932_to_utf8(log);
  EXPECT_NE(log.find(dos::utf8_to_cp932("*** エラー ***")), std::string::npos);
}

}  // namespace
}  // namespace e2e
