// Inputs that are no ordinary files, named to the front end: it refuses them
// and ends, instead of waiting on a FIFO for a writer that never comes.
#include <gtest/gtest.h>

#include "e2e/user_run.h"

namespace e2e {
namespace {

TEST(FifoInput, AFifoAmongTheInputsEndsTheRunWithoutAHang) {
  UserRun user;
  user.drive().write_file("WORK/MAIL.TXT", "an ordinary line\r\n");
  test_support::ProgramCall fifo;
  fifo.program = "/usr/bin/mkfifo";
  fifo.arguments = {user.drive().host("WORK/PIPE")};
  ASSERT_EQ(test_support::run_program(fifo).status, 0);
  // A hang would be ended by the child's time limit, with another status.
  test_support::ProgramOutcome outcome = user.front_end("WORK", {"MAIL.TXT", "PIPE"});
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, 1) << outcome.error;
  EXPECT_NE(outcome.error.find("PIPE"), std::string::npos) << outcome.error;
  EXPECT_EQ(user.drive().names("WORK"), (std::vector<std::string>{"MAIL.TXT", "PIPE", "ZUV-ISH.LOG"}));
}

}  // namespace
}  // namespace e2e
