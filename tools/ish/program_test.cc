// The built ISH.COM as a child on a temporary folder mapped as drive C:: a
// FIFO and a device as input, and a disk that fills while it writes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "testing/run_program.h"
#include "testing/temp_drive.h"
#include "testing/test_data.h"
#include "ish/encoder.h"
#include "ish/test_files.h"

namespace ish {
namespace {

using ish::testing_support::crlf_ish_text;

// Starts the built ISH.COM as a child process, with a temporary folder as drive C: through
// DOSDRIVES, and checks its exit status, its two output streams and the files left in the folder.
// A limit on file size plays the part of a full disk; the default of 0 is for runs that need none.
// The time limit turns a hang into a failing status.
test_support::ProgramOutcome run_ish_com(const test_support::TempDrive& drive, std::vector<std::string> arguments,
                                         uint64_t file_size_limit = 0) {
  test_support::ProgramCall call;
  call.program = test_support::program_path("ISH.COM");
  call.arguments = std::move(arguments);
  call.environment = {"DOSDRIVES=" + drive.drive_entry('C')};
  call.directory = drive.host("");
  call.file_size_limit = file_size_limit;
  call.time_limit_seconds = 20;
  return test_support::run_program(call);
}

std::string ish_text(const std::string& data, const std::string& name) {
  return crlf_ish_text(data, jis7_packing(), name);
}

TEST(IshProgram, AFifoOrADeviceIsRefusedAtOnce) {
  test_support::TempDrive drive;
  // Nothing ever writes to this FIFO, so a plain open for reading would block; the program has to
  // look at the kind of file first.
  ASSERT_EQ(std::system(("mkfifo '" + drive.host("PIPE") + "'").c_str()), 0);
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
  };
  // Both inputs are tried for restoring and for encoding. /dev/zero has no end, so reading it
  // through would never finish.
  const Case cases[] = {
      {{"C:\\PIPE", "/r"}, "C:\\PIPE"},
      {{"C:\\PIPE", "/s7"}, "C:\\PIPE"},
      {{"Z:\\dev\\zero", "/r"}, "Z:\\dev\\zero"},
      {{"Z:\\dev\\zero", "/s7"}, "Z:\\dev\\zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    test_support::ProgramOutcome r = run_ish_com(drive, c.arguments);
    EXPECT_EQ(r.status, 2) << "a status over 128 is a hang killed by the time limit";
    EXPECT_EQ(r.error, "ISH: " + c.input + " is not an ordinary file\r\n");
    EXPECT_EQ(r.output, "");
  }
  // Only the FIFO remains: no run left an output file behind.
  EXPECT_EQ(drive.names(), std::vector<std::string>{"PIPE"});
}

TEST(IshProgram, AFullDiskLeavesNoCutFile) {
  test_support::TempDrive drive;
  const std::string data = test_support::pseudo_random(3u << 20, 41);
  drive.write_file("IN.TXT", ish_text(data, "BIG.BIN"));
  drive.make_directory("OUT");
  // The data is 3 MiB and the limit 1 MiB, so writing fails about a third of the way through the
  // restored file.
  test_support::ProgramOutcome r = run_ish_com(drive, {"C:\\IN.TXT", "/r", "C:\\OUT"}, 1u << 20);
  EXPECT_EQ(r.status, 1) << r.error;
  EXPECT_NE(r.error.find("BIG.BIN : "), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("cannot write ("), std::string::npos) << r.error;
  // Neither a partial BIG.BIN nor a temporary file may stay in OUT.
  EXPECT_TRUE(drive.names("OUT").empty());
  // With room, the same input restores.
  r = run_ish_com(drive, {"C:\\IN.TXT", "/r", "C:\\OUT"});
  EXPECT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(drive.read_file("OUT/BIG.BIN"), data);
}

TEST(IshProgram, ATextCutByAFullDiskIsAFailure) {
  test_support::TempDrive drive;
  drive.write_file("BIG.LZH", test_support::pseudo_random(3u << 20, 42));
  test_support::ProgramOutcome r = run_ish_com(drive, {"C:\\BIG.LZH", "/s7"}, 1u << 20);
  // Failing to write the text gives status 2, while the failed restore above gives 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.error, "ISH: cannot write the ISH text\r\n");
  // Text already written cannot be taken back, so up to 1 MiB of it may remain; the status and the
  // message tell the caller that it is cut.
  EXPECT_LE(r.output.size(), size_t{1} << 20);
}

}  // namespace
}  // namespace ish
