// Names and files a Linux user has that DOS programs do not expect: names
// with blanks, FIFOs, symbolic links planted where the front end writes,
// and a file too long for ISH.COM's own volumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

// A BEL byte in the captured error stream counts as a report. The exit status is not enough: a run
// can end with 0 and still have refused or failed part of its work.
bool reported(const test_support::ProgramOutcome& outcome) {
  return outcome.error.find('\a') != std::string::npos;
}

// Makes a round trip: the posting made in SRC is pasted into a mail in READ, and the second run
// must get the same bytes back out of it.
TEST(HostNames, AFileWithABlankSurvivesTheReadersRestore) {
  UserRun user;
  const std::string memo = "a memo with a blank in its name\r\n";
  user.drive().write_file("SRC/my memo.txt", memo);
  test_support::ProgramOutcome made = user.front_end("SRC", {"my memo.txt"});
  ASSERT_EQ(made.status, 0) << made.error;
  EXPECT_FALSE(reported(made)) << dos::cp932_to_utf8(made.error);
  // The stem "my memo" is expected as "my_memo_": the blank becomes an underscore and one more
  // underscore follows, eight characters in all.
  std::optional<std::string> posting = user.drive().read_file("SRC/my_memo_.ISH");
  ASSERT_TRUE(posting.has_value()) << "posting names hold no blank";
  EXPECT_FALSE(user.drive().exists("SRC/my_memo_.LZH")) << "the intermediate archive went";

  // Mail header lines stand before the posting, so the restore has to find it inside other text.
  user.drive().write_file("READ/MAIL.TXT", "From: a friend\r\n\r\n" + *posting);
  test_support::ProgramOutcome restored = user.front_end("READ", {"MAIL.TXT"});
  EXPECT_EQ(restored.status, 0) << restored.error;
  EXPECT_FALSE(reported(restored)) << dos::cp932_to_utf8(restored.error);
  // LHA.EXE keeps member names as DOS does, in capitals.
  std::vector<std::string> names = user.drive().names("READ");
  EXPECT_EQ(names, (std::vector<std::string>{"MAIL.TXT", "MY MEMO.TXT", "ZUV-ISH.LOG"}));
  EXPECT_EQ(user.drive().read_file("READ/MY MEMO.TXT"), memo);
  EXPECT_FALSE(user.drive().exists("READ/my_memo_.LZH")) << "unpacked, so the archive went";
}

TEST(HostNames, TwinsDifferingInCaseMakeNoPostingThatLacksOne) {
  UserRun user;
  user.drive().write_file("SRC/A.TXT", "upper");
  user.drive().write_file("SRC/a.txt", "lower");
  // Where the host ignores case, the second write lands on the first file and one name remains, so
  // there is no clash to test.
  if (user.drive().names("SRC").size() != 2) GTEST_SKIP() << "the host's names do not tell case";
  test_support::ProgramOutcome made = user.front_end("SRC", {"A.TXT", "a.txt"});
  EXPECT_EQ(made.status, 0) << "a marked run reaches its end";
  // The name given second is the one refused. The expected text is turned into CP932 because
  // console and work log are searched as raw bytes.
  const std::string refusal = dos::utf8_to_cp932("a.txt は A.TXT と同名ファイルになるため書庫に加えませんでした.");
  EXPECT_NE(made.error.find(refusal), std::string::npos) << dos::cp932_to_utf8(made.error);
  std::string log = work_log(user.drive(), "SRC");
  EXPECT_NE(log.find(refusal + "\r\n"), std::string::npos);
  EXPECT_NE(log.find(dos::utf8_to_cp932("*** エラー ***")), std::string::npos) << "the run is marked";
  // The refusal of a.txt gives up the whole posting, not just that member; a posting with A.TXT
  // alone would look complete. The list is compared in order, capitals before small letters.
  EXPECT_EQ(user.drive().names("SRC"), (std::vector<std::string>{"A.TXT", "ZUV-ISH.LOG", "a.txt"}))
      << "no posting and no archive left";
}

TEST(HostFiles, AFifoAmongTheInputsIsRefusedWithoutAHang) {
  UserRun user;
  user.drive().write_file("SRC/A.TXT", "plain\r\n");
  test_support::ProgramCall fifo;
  fifo.program = "/usr/bin/mkfifo";
  fifo.arguments = {user.drive().host("SRC/PIPE")};
  ASSERT_EQ(test_support::run_program(fifo).status, 0);
  test_support::ProgramCall call = user.call("ZUV-ISH.EXE", "SRC", {"A.TXT", "PIPE"});
  // Opening a FIFO for reading normally blocks until a writer opens it, and nothing here writes.
  // The limit bounds such a wait to 20 seconds.
  call.time_limit_seconds = 20;
  test_support::ProgramOutcome outcome = test_support::run_program(call);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(dos::cp932_to_utf8(outcome.error).find("PIPE は通常のファイルではないため読み込みません"), std::string::npos)
      << dos::cp932_to_utf8(outcome.error);
  // One refused input stops the whole run: A.TXT is readable, yet no A.ISH appears.
  EXPECT_EQ(user.drive().names("SRC"), (std::vector<std::string>{"A.TXT", "PIPE", "ZUV-ISH.LOG"}));
}

TEST(HostFiles, AFifoAsResponseFileIsRefusedWithoutAHang) {
  UserRun user;
  user.drive().write_file("SRC/A.TXT", "plain\r\n");
  test_support::ProgramCall fifo;
  fifo.program = "/usr/bin/mkfifo";
  fifo.arguments = {user.drive().host("SRC/LIST.RSP")};
  ASSERT_EQ(test_support::run_program(fifo).status, 0);
  // The FIFO is named here as the list of inputs, so it is met earlier than an input would be.
  test_support::ProgramCall call = user.call("ZUV-ISH.EXE", "SRC", {"@LIST.RSP"});
  call.time_limit_seconds = 20;
  test_support::ProgramOutcome outcome = test_support::run_program(call);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(dos::cp932_to_utf8(outcome.error).find("LIST.RSP は通常のファイルではないため読み込みません"),
            std::string::npos)
      << dos::cp932_to_utf8(outcome.error);
  EXPECT_EQ(user.drive().names("SRC"), (std::vector<std::string>{"A.TXT", "LIST.RSP"})) << "no work log yet";
}

TEST(HostFiles, LinksPlantedUnderTheNamesTheFrontEndWritesAreNotFollowed) {
  // kStops expects status 1 and a report, kPostsElsewhere status 0 and a whole .ISH file,
  // kReportsNoPosting status 0 with the failure told on the console.
  enum class Then { kStops, kPostsElsewhere, kReportsNoPosting };
  struct Row {
    const char* planted;  // a link in SRC, pointing at ../OUTSIDE/TARGET
    Then then;
  } rows[] = {
      {"ZUV-ISH.LOG", Then::kStops},           // the log cannot be made
      {"BA000000", Then::kPostsElsewhere},     // the next work file name is taken
      {"A.ISH", Then::kReportsNoPosting},      // the finished posting is not put there
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.planted);
    UserRun user;
    user.drive().write_file("SRC/A.TXT", "plain\r\n");
    user.drive().write_file("OUTSIDE/KEEP", "outside");
    // TARGET does not exist, but its folder does, through KEEP. A write that followed the link
    // would therefore create TARGET, which makes its absence a real proof.
    std::filesystem::create_symlink(user.drive().host("OUTSIDE/TARGET"), user.drive().host(std::string("SRC/") + r.planted));
    test_support::ProgramOutcome outcome = user.front_end("SRC", {"A.TXT"});
    EXPECT_FALSE(user.drive().exists("OUTSIDE/TARGET")) << "nothing was written through the link";
    EXPECT_EQ(user.drive().names("OUTSIDE"), std::vector<std::string>{"KEEP"});
    if (r.then == Then::kStops) {
      EXPECT_EQ(outcome.status, 1);
      EXPECT_TRUE(reported(outcome));
    } else if (r.then == Then::kReportsNoPosting) {
      EXPECT_EQ(outcome.status, 0);
      EXPECT_NE(dos::cp932_to_utf8(outcome.error).find("A.ISH の書き込みに失敗したため投稿ファイルを作りませんでした"),
                std::string::npos)
          << dos::cp932_to_utf8(outcome.error);
      // The planted link itself must survive, neither replaced by the posting nor removed in the
      // cleanup.
      EXPECT_TRUE(std::filesystem::is_symlink(user.drive().host("SRC/A.ISH")));
    } else {
      EXPECT_EQ(outcome.status, 0) << outcome.error;
      bool posted = false;
      for (const std::string& name : user.drive().names("SRC")) {
        // symlink_status looks at the entry itself, so a link to a regular file does not count as
        // a posting.
        if (name.ends_with(".ISH") && std::filesystem::is_regular_file(std::filesystem::symlink_status(user.drive().host("SRC/" + name)))) {
          posted = posted || user.drive().read_file("SRC/" + name).value_or("").ends_with("/POST\r\n");
        }
      }
      EXPECT_TRUE(posted) << "the posting was made under another name";
    }
  }
}

TEST(HostFiles, MultivoliumBeyondIshComsLimitIsRefusedAndLeavesNothing) {
  UserRun user;
  // Pseudo-random bytes hardly pack, so the archive stays near 2,000,000 bytes. To fit into 99
  // volumes, each would have to carry more than 20,200 of them.
  user.drive().write_file("SRC/BIG.BIN", test_support::pseudo_random(2000000, 7));
  test_support::ProgramOutcome outcome = user.front_end("SRC", {"BIG.BIN"}, {"MULTIVOLIUM=ON"});
  EXPECT_TRUE(reported(outcome));
  std::string console = dos::cp932_to_utf8(outcome.error);
  EXPECT_NE(console.find("ISH.COM の上限 99 巻を超える"), std::string::npos) << console;
  EXPECT_EQ(user.drive().names("SRC"), (std::vector<std::string>{"BIG.BIN", "ZUV-ISH.LOG"}))
      << "no BA file, no archive, no posting";
}

}  // namespace
}  // namespace e2e
