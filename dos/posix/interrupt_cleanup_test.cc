// An interrupt removes the unfinished files registered for it, and only those.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "dos/file_bytes_for_tests.h"
#include "dos/posix/posix_dos_fixture.h"

namespace dos::posix {
namespace {

TEST_F(PosixDosTest, InterruptRemovesTheRegisteredUnfinishedFiles) {
  PosixDos& dos = make_dos();
  for (const char* name : {"HALF.TMP", "DONE.TMP", "USER.TXT"}) ASSERT_TRUE(write_file(dos, name, Mode::kWriteBinary, "x"));
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    // Written anew for each signal, since the round before removed it.
    ASSERT_TRUE(write_file(dos, "HALF.TMP", Mode::kWriteBinary, "x"));
    // The signal must end a process, so a child takes it and the parent looks at what is left.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Registered in lower case although the file is HALF.TMP, so the name has to be matched to
      // the host entry.
      bool ok = dos.remove_on_interrupt("half.tmp") && dos.remove_on_interrupt("DONE.TMP");
      dos.forget_on_interrupt("DONE.TMP");
      if (ok) raise(signal_number);
      // Reached when registering failed or the signal did not end the child; _exit keeps the child
      // from running the rest of the test program.
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the program ends as the signal ends it";
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_FALSE(std::filesystem::exists(c_.host_dir() + "/HALF.TMP"));
    EXPECT_TRUE(std::filesystem::exists(c_.host_dir() + "/DONE.TMP"));
    EXPECT_TRUE(std::filesystem::exists(c_.host_dir() + "/USER.TXT"));
  }
}

}  // namespace
}  // namespace dos::posix
