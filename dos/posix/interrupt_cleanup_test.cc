// An interrupt removes the unfinished files registered for it, and only those.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/posix/interrupt_cleanup.h"
#include "dos/posix/posix_dos_fixture.h"
#include "dos/testing/file_bytes.h"

namespace dos::posix {
namespace {

TEST_F(PosixDosTest, InterruptRemovesTheRegisteredUnfinishedFiles) {
  PosixDos& dos = make_dos();
  for (const char* name : {"HALF.TMP", "DONE.TMP", "USER.TXT"}) ASSERT_TRUE(write_file(dos, name, Mode::kWriteBinary, "x"));
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    // The child of the round before removed HALF.TMP, so it is made again. The other two have to
    // outlive all three rounds.
    ASSERT_TRUE(write_file(dos, "HALF.TMP", Mode::kWriteBinary, "x"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The file on disk is HALF.TMP, and the handler unlinks the stored path as it stands, so the
      // name must be resolved to the host's spelling when it is registered.
      bool ok = dos.remove_on_interrupt("half.tmp") && dos.remove_on_interrupt("DONE.TMP");
      dos.forget_on_interrupt("DONE.TMP");
      if (ok) raise(signal_number);
      // Reached when a registration failed or the signal did not end the child. A normal exit
      // makes the WIFSIGNALED check below fail.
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

// Forks, lets the child set things up and raise the signal, and checks that
// the child ended by it.
template <typename Child>
void interrupted_child(int signal_number, Child child) {
  // The child gets a copy of the stdio buffers, so they are emptied first lest buffered text come
  // out twice.
  std::fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (child()) raise(signal_number);
    // _exit runs no destructors, so a child that gets here cannot tear down the fixture the parent
    // still uses.
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "ended with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), signal_number);
}

// The handler works in a fixed order: P2.TXT and P1.TXT are renamed back to their .TMP names, then
// the registered .TMP files are unlinked, then the line is appended. Were files removed first, the
// P files would come back as .TMP names and stay.
TEST_F(PosixDosTest, InterruptTakesBackTheRenamesRemovesTheFilesAndAppendsTheLastLine) {
  PosixDos& dos = make_dos();
  ASSERT_TRUE(write_file(dos, "USER.TXT", Mode::kWriteBinary, "the user's"));
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    // The create-new modes refuse a name that exists, and KEPT.TXT survives each round by design,
    // so the leavings are cleared before the next signal.
    for (const char* name : {"P1.TXT", "P2.TXT", "KEPT.TXT", "KEPT.TMP", "HALF.TMP"}) {
      std::filesystem::remove(c_.host_dir() + "/" + name);
    }
    ASSERT_TRUE(write_file(dos, "RUN.LOG", Mode::kWriteText, "first\n"));
    interrupted_child(signal_number, [&dos] {
      // A set of two, of which the first is kept before the second comes.
      std::unique_ptr<File> kept = dos.create_removed_on_interrupt("KEPT.TMP", Mode::kCreateNewText);
      bool ok = kept && kept->close() && dos.rename_undone_on_interrupt("KEPT.TMP", "KEPT.TXT");
      // This sets the count of registered renames to zero, so KEPT.TXT stays while P1 and P2,
      // registered afterwards, are still taken back.
      dos.keep_renames_on_interrupt();
      dos.forget_on_interrupt("KEPT.TMP");
      for (const char* name : {"P1", "P2"}) {
        std::string temporary = std::string(name) + ".TMP";
        std::unique_ptr<File> file = dos.create_removed_on_interrupt(temporary, Mode::kCreateNewText);
        ok = ok && file && file->write("part") && file->close() &&
             dos.rename_undone_on_interrupt(temporary, std::string(name) + ".TXT");
      }
      std::unique_ptr<File> half = dos.create_removed_on_interrupt("HALF.TMP", Mode::kCreateNewBinary);
      ok = ok && half && dos.append_on_interrupt("RUN.LOG", "interrupted\n");
      return ok;
    });
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(c_.host_dir())) {
      left.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no set order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"KEPT.TXT", "RUN.LOG", "USER.TXT"}))
        << "the renames taken back, their files and the unfinished one removed";
    // The handler writes its stored bytes unchanged, so the line end must already have become
    // "\r\n" when the text was registered.
    EXPECT_EQ(read_all(dos, "RUN.LOG", Mode::kReadBinary), "first\r\ninterrupted\r\n");
  }
}

TEST_F(PosixDosTest, ASignalWhileInterruptsAreHeldIsHandledOnceTheyAreNot) {
  PosixDos& dos = make_dos();
  interrupted_child(SIGINT, [&dos] {
    // The signal comes while the interrupts are held, as it would between
    // the making of a file and its registering; it takes effect after.
    InterruptsHeld held;
    // SIGINT is blocked here and stays pending. `held` is declared first and so destroyed last,
    // after NEW.TMP has been registered, and only then does the signal arrive and the handler
    // remove that file.
    raise(SIGINT);
    bool ok = write_file(dos, "MARK.TXT", Mode::kWriteBinary, "still running");
    std::unique_ptr<File> file = dos.create_removed_on_interrupt("NEW.TMP", Mode::kCreateNewBinary);
    return ok && file != nullptr;
  });
  // MARK.TXT is written after the raise, so it exists only if the signal was really put off.
  EXPECT_TRUE(std::filesystem::exists(c_.host_dir() + "/MARK.TXT")) << "the signal waited";
  EXPECT_FALSE(std::filesystem::exists(c_.host_dir() + "/NEW.TMP"));
}

TEST_F(PosixDosTest, AFileMadeForRemovalIsNeverAnotherOne) {
  PosixDos& dos = make_dos();
  ASSERT_TRUE(write_file(dos, "HELD.TMP", Mode::kWriteBinary, "another run's"));
  interrupted_child(SIGINT, [&dos] {
    // A refused creation must not register the name either, or the interrupt would delete the
    // other run's file.
    bool refused = !dos.create_removed_on_interrupt("held.tmp", Mode::kCreateNewBinary) && errno == EEXIST;
    // A mode that may open an existing file is refused outright, even for a name that is free.
    return refused && !dos.create_removed_on_interrupt("X.TMP", Mode::kWriteBinary);
  });
  EXPECT_EQ(read_all(dos, "HELD.TMP", Mode::kReadBinary), "another run's");
}

}  // namespace
}  // namespace dos::posix
