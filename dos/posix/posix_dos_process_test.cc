// The layer's answer on processes, which a lock of a killed run is judged by.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "dos/posix/posix_dos_fixture.h"

namespace dos::posix {
namespace {

TEST_F(PosixDosTest, ThisProcessIsItsIdAndHost) {
  PosixDos& dos = make_dos();
  ProcessMark self = dos.this_process();
  EXPECT_EQ(self.id, static_cast<uint64_t>(getpid()));
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(self.host, host);
  EXPECT_TRUE(dos.process_may_run(self.id));
}

TEST_F(PosixDosTest, AnEndedProcessIsGoneCollectedOrNot) {
  PosixDos& dos = make_dos();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  // Ended but not yet collected: a zombie still answers signal 0.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  EXPECT_FALSE(dos.process_may_run(static_cast<uint64_t>(child))) << "a zombie";
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_FALSE(dos.process_may_run(static_cast<uint64_t>(child))) << "collected";
  EXPECT_TRUE(dos.process_may_run(1)) << "the first process runs";
}

}  // namespace
}  // namespace dos::posix
