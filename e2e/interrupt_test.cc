// A Ctrl-C (SIGINT) to the built front end at moments the test arranges
// without timing: right after a chosen rename of the posting (a small
// LD_PRELOAD shim), and while LHA.EXE unpacks a restored archive (an
// LHA.EXE that interrupts its own process group). The run undoes what it
// made half-way, its work log says it was interrupted, and a rerun finishes
// the job.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

constexpr int kEndedBySigint = 128 + 2;

const std::string kData = test_support::pseudo_random(20000, 815);

std::string sjis(std::string_view utf8) { return dos::utf8_to_cp932(utf8); }

const std::string kInterruptedEnd = sjis(" 処理中に *** 中断 *** を受けて終了しました.\r\n");

// The lines of a work log, each with its CR LF.
std::vector<std::string> log_lines(const std::string& log) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < log.size();) {
    size_t end = log.find("\r\n", start);
    end = end == std::string::npos ? log.size() : end + 2;
    lines.push_back(log.substr(start, end - start));
    start = end;
  }
  return lines;
}

// The front end's own files and the posting's, in a folder.
std::vector<std::string> made_by_run(test_support::TempDrive& drive, const std::string& dir) {
  std::vector<std::string> found;
  for (const std::string& name : drive.names(dir)) {
    if (name.starts_with("DATA.I") || name.starts_with("ZUVI") || name.starts_with("BA") ||
        name == "ZUV-ISH.LCK" || name == "DATA.LZH") {
      found.push_back(name);
    }
  }
  return found;
}

test_support::ProgramOutcome post_interrupted_at_rename(UserRun& user, int rename) {
  return user.front_end("SRC", {"DATA.BIN"},
                        {"MAXLINES=100", std::string("LD_PRELOAD=") + ZUV_RENAME_INTERRUPT_SHIM,
                         "ZUV_INTERRUPT_RENAME_PREFIX=ZUVI", "ZUV_INTERRUPT_AT_RENAME=" + std::to_string(rename),
                         // The shim comes before the sanitizers' runtime in a sanitized build.
                         "ASAN_OPTIONS=verify_asan_link_order=0"});
}

TEST(InterruptSignal, ACtrlCWhileThePostingGetsItsNamesTakesThemBack) {
  std::vector<std::string> posting;
  {
    UserRun user;
    user.drive().write_file("SRC/DATA.BIN", kData);
    test_support::ProgramOutcome whole = post_interrupted_at_rename(user, 0);
    ASSERT_EQ(whole.status, 0) << whole.error;
    posting = made_by_run(user.drive(), "SRC");
    ASSERT_GE(posting.size(), 3u) << "a posting of several volumes";
  }
  for (size_t rename = 1; rename <= posting.size(); ++rename) {
    SCOPED_TRACE("interrupted after rename " + std::to_string(rename) + " of " + std::to_string(posting.size()));
    UserRun user;
    user.drive().write_file("SRC/DATA.BIN", kData);
    test_support::ProgramOutcome outcome = post_interrupted_at_rename(user, static_cast<int>(rename));
    EXPECT_EQ(outcome.status, kEndedBySigint);
    EXPECT_EQ(made_by_run(user.drive(), "SRC"), std::vector<std::string>{})
        << "no volume under its final name, nothing of the run's own";
    std::vector<std::string> lines = log_lines(work_log(user.drive(), "SRC"));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().ends_with(kInterruptedEnd)) << dos::cp932_to_utf8(lines.back());
    EXPECT_TRUE(user.drive().read_file("SRC/DATA.BIN") == kData);
  }
}

TEST(InterruptSignal, ACtrlCWhileARestoredArchiveIsUnpackedLeavesItForTheRerun) {
  UserRun user;
  const std::string text = "a text that travels packed\r\n";
  user.drive().write_file("SRC/DATA.TXT", text);
  ASSERT_EQ(user.front_end("SRC", {"DATA.TXT"}, {"MAXLINES=3000"}).status, 0);
  user.drive().write_file("READ/MAIL.TXT", "saved mail\r\n" + user.drive().read_file("SRC/DATA.ISH").value_or(""));

  // LHA.EXE, asked to unpack, sends Ctrl-C to its process group: the front
  // end waiting for it, and the interpreter between.
  const std::string lha = user.drive().host("TOOLS/LHA.EXE");
  std::filesystem::remove(lha);
  user.drive().write_file("TOOLS/LHA.EXE", "#!/bin/sh\nkill -INT 0\nexit 0\n");
  std::filesystem::permissions(lha, std::filesystem::perms::owner_all);
  test_support::ProgramCall call = user.call("ZUV-ISH.EXE", "READ", {"MAIL.TXT"});
  call.arguments.insert(call.arguments.begin(), call.program);
  call.program = "/usr/bin/setsid";  // a process group of its own
  test_support::ProgramOutcome interrupted = test_support::run_program(call);
  EXPECT_EQ(interrupted.status, kEndedBySigint) << interrupted.error;
  EXPECT_FALSE(user.drive().exists("READ/DATA.LZH")) << "restored, not unpacked: removed";
  EXPECT_FALSE(user.drive().exists("READ/ZUV-ISH.LCK"));
  std::vector<std::string> lines = log_lines(work_log(user.drive(), "READ"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines.back().ends_with(kInterruptedEnd)) << dos::cp932_to_utf8(lines.back());
  EXPECT_EQ(lines[lines.size() - 2], sjis("C:\\TOOLS\\LHA e DATA.LZH を発行しました.\r\n"))
      << "the step the run was interrupted in";

  std::filesystem::remove(lha);
  std::filesystem::copy_file(test_support::program_path("LHA.EXE"), lha);
  test_support::ProgramOutcome rerun = user.front_end("READ", {"MAIL.TXT"});
  EXPECT_EQ(rerun.status, 0) << rerun.error;
  EXPECT_EQ(rerun.error.find(sjis("■23■")), std::string::npos) << dos::cp932_to_utf8(rerun.error);
  EXPECT_EQ(user.drive().read_file("READ/DATA.TXT"), text) << "the rerun restored and unpacked it";
  EXPECT_FALSE(user.drive().exists("READ/DATA.LZH"));
}

}  // namespace
}  // namespace e2e
