// The sample conference log restored as a user restores it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

using test_support::sample_files;
using test_support::SampleFile;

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

  for (const SampleFile& file : sample_files()) {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(user.sha256(std::string("OUT/") + file.name), file.sha256);
  }
  // The archives were intermediate files.
  EXPECT_FALSE(user.drive().exists("OUT/GPL2.LZH"));
  EXPECT_FALSE(user.drive().exists("OUT/PLAYS.LZH"));

  std::string log = work_log(user.drive(), "WORK");
  std::string clean_end = dos::utf8_to_cp932(
      "C:\\TOOLS\\ZUV-ISH.EXE はエラーを検知せず(たぶん正常に)終了しました.\r\n");
  ASSERT_GE(log.size(), clean_end.size());
  EXPECT_EQ(log.substr(log.size() - clean_end.size()), clean_end) << dos::cp932_to_utf8(log);
  EXPECT_EQ(log.find(dos::utf8_to_cp932("■")), std::string::npos) << dos::cp932_to_utf8(log);
}

// The log as it stood after the first of its texts: Monday's, of which the
// whole log is Monday's and Tuesday's.
std::string first_day_of(const std::string& log) {
  const size_t second_text = log.find("<<< PLAYS.LZH");
  if (second_text == std::string::npos) return {};
  return log.substr(0, log.rfind('\n', second_text) + 1);
}

// Restoring again what a folder holds already is harmless: each run ends
// clean, without a clash, and leaves the restored files and nothing else.
TEST(RestoreSample, RestoringAgainEndsCleanWithNothingLeftOver) {
  const std::string log = sample_log();
  const std::string monday = first_day_of(log);
  ASSERT_FALSE(monday.empty());
  struct Case {
    const char* guards;
    std::vector<std::vector<std::string>> runs;  // the names of each run in turn
  };
  const Case cases[] = {
      {"the same log twice", {{"CONF-LOG.TXT"}, {"CONF-LOG.TXT"}}},
      {"Monday's log, then Monday's and Tuesday's", {{"MONDAY.TXT"}, {"CONF-LOG.TXT"}, {"CONF-LOG.TXT"}}},
      {"Monday's and the whole log in one run", {{"MONDAY.TXT", "CONF-LOG.TXT"}}},
  };
  const std::string clean_end = dos::utf8_to_cp932(
      "C:\\TOOLS\\ZUV-ISH.EXE はエラーを検知せず(たぶん正常に)終了しました.\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    UserRun user;
    user.drive().write_file("WORK/CONF-LOG.TXT", log);
    user.drive().write_file("WORK/MONDAY.TXT", monday);
    for (size_t run = 0; run < c.runs.size(); ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1));
      test_support::ProgramOutcome outcome = user.front_end("WORK", c.runs[run]);
      ASSERT_TRUE(outcome.started);
      EXPECT_EQ(outcome.status, 0) << outcome.error;
      std::string work = work_log(user.drive(), "WORK");
      ASSERT_GE(work.size(), clean_end.size());
      EXPECT_EQ(work.substr(work.size() - clean_end.size()), clean_end) << dos::cp932_to_utf8(work);
      EXPECT_EQ(work.find(dos::utf8_to_cp932("■")), std::string::npos) << dos::cp932_to_utf8(work);
    }
    for (const SampleFile& file : sample_files()) {
      SCOPED_TRACE(file.name);
      EXPECT_EQ(user.sha256(std::string("WORK/") + file.name), file.sha256);
    }
    EXPECT_EQ(user.drive().names("WORK"), (std::vector<std::string>{"CONF-LOG.TXT", "GPL-2", "LONG.TXT",
                                                                    "MEMO.TXT", "MONDAY.TXT", "ZUV-ISH.LOG"}));
  }
}

// An archive an earlier run left behind (its unpacking failed then) is the
// text's own bytes: this run unpacks it, and it goes.
// An archive that was there before the run is the user's: unpacked once
// its text is found in the log, but never deleted.
TEST(RestoreSample, ArchiveLeftByAnEarlierRunIsUnpackedAndKept) {
  UserRun user;
  const std::string log = sample_log();
  user.drive().write_file("WORK/CONF-LOG.TXT", log);
  user.drive().write_file("WORK/MONDAY.TXT", first_day_of(log));
  user.drive().write_file("WORK/GPL-2", "mine\r\n");
  test_support::ProgramOutcome first = user.front_end("WORK", {"MONDAY.TXT"});
  ASSERT_TRUE(first.started);
  ASSERT_TRUE(user.drive().exists("WORK/GPL2.LZH")) << "kept: its member clashed";
  ASSERT_TRUE(std::filesystem::remove(user.drive().host("WORK/GPL-2")));

  test_support::ProgramOutcome second = user.front_end("WORK", {"CONF-LOG.TXT"});
  ASSERT_TRUE(second.started);
  EXPECT_EQ(second.status, 0) << second.error;
  std::string work = work_log(user.drive(), "WORK");
  EXPECT_EQ(work.find(dos::utf8_to_cp932("■")), std::string::npos) << dos::cp932_to_utf8(work);
  EXPECT_EQ(work.find(dos::utf8_to_cp932("*** エラー ***")), std::string::npos) << dos::cp932_to_utf8(work);
  const std::vector<SampleFile> files = sample_files();
  const auto gpl = std::find_if(files.begin(), files.end(), [](const SampleFile& f) { return f.name == "GPL-2"; });
  ASSERT_NE(gpl, files.end());
  EXPECT_EQ(user.sha256("WORK/GPL-2"), gpl->sha256);
  EXPECT_EQ(user.drive().names("WORK"), (std::vector<std::string>{"CONF-LOG.TXT", "GPL-2", "GPL2.LZH", "LONG.TXT",
                                                                  "MEMO.TXT", "MONDAY.TXT", "ZUV-ISH.LOG"}));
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
