// A command whose interpreter is killed while its program runs: the program
// must not run on behind the front end, which has moved on by then (and may
// have removed what the program goes on to write).
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/user_run.h"

namespace e2e {
namespace {

bool is_running(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

TEST(KilledInterpreter, NothingItStartedOutlivesTheCommand) {
  UserRun user;
  // In place of LHA.EXE: a program that, with a helper of its own running,
  // kills its interpreter (COMMAND.COM alone), then goes on to write the
  // archive once the helper ends.
  std::string pids = user.drive().host("PIDS");
  user.drive().write_file("TOOLS/LHA.EXE", "#!/bin/sh\necho $$ > '" + pids + "'\nsleep 30 &\necho $! >> '" + pids +
                                               "'\nkill -KILL $PPID\nwait\necho late > NOTE.LZH\n");
  std::filesystem::permissions(user.drive().host("TOOLS/LHA.EXE"), std::filesystem::perms::owner_all);
  user.drive().write_file("SRC/NOTE.TXT", "a note\r\n");
  test_support::ProgramOutcome made = user.front_end("SRC", {"NOTE.TXT"});

  std::istringstream listed(user.drive().read_file("PIDS").value_or(""));
  std::vector<pid_t> started;
  for (long pid = 0; listed >> pid;) started.push_back(static_cast<pid_t>(pid));
  ASSERT_EQ(started.size(), 2u) << "the stand-in did not run";
  std::vector<pid_t> running;
  for (pid_t pid : started) {
    if (is_running(pid)) running.push_back(pid);
  }
  for (pid_t pid : running) kill(pid, SIGKILL);
  EXPECT_TRUE(running.empty()) << running.size() << " of the command's processes outlived it";

  std::string log = dos::cp932_to_utf8(work_log(user.drive(), "SRC"));
  EXPECT_EQ(made.status, 0) << made.error;
  EXPECT_NE(log.find("の実行中にコマンドインタプリタが強制終了されました."), std::string::npos) << log;
  EXPECT_NE(log.find("*** エラー *** を検出しました."), std::string::npos) << log;
  EXPECT_FALSE(user.drive().exists("SRC/NOTE.LZH"));
}

}  // namespace
}  // namespace e2e
