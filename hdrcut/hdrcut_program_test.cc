// HDRCUT.EXE itself on a temp folder mapped as drive C:, over the real DOS
// layer: what the front end's hand-off relies on, and a full disk.
#include <gtest/gtest.h>

#include <string>

#include "hdrcut/hdrcut_test_support.h"
#include "testing/run_program.h"
#include "testing/temp_drive.h"

namespace hdrcut {
namespace {

using hdrcut::testing::counting_bytes;

test_support::ProgramOutcome run_in(const test_support::TempDrive& drive, const std::vector<std::string>& words,
                                 uint64_t file_size_limit = 0) {
  test_support::ProgramCall call;
  call.program = test_support::program_path("HDRCUT.EXE");
  call.arguments = words;
  call.environment = {"DOSDRIVES=" + drive.drive_entry('C')};
  call.directory = drive.host("IN");
  call.file_size_limit = file_size_limit;
  return test_support::run_program(call);
}

TEST(HdrcutProgram, ListFileInTheCurrentDirectory) {
  test_support::TempDrive drive;
  const std::string a = counting_bytes(70000);
  const std::string b = counting_bytes(129);
  drive.write_file("IN/PICT.PCT", a);
  drive.write_file("IN/icon.pct", b);
  drive.write_file("IN/hdrcut.lst", "PICT.PCT\r\nicon.pct\r\n");
  test_support::ProgramOutcome outcome = run_in(drive, {"@hdrcut.lst"});
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.error, "");
  // Compared as booleans: a mismatch of 70000 bytes is unreadable anyway.
  EXPECT_TRUE(drive.read_file("IN/PICT.PCT") == a.substr(128));
  EXPECT_TRUE(drive.read_file("IN/icon.pct") == b.substr(128));
  EXPECT_TRUE(drive.read_file("IN/icon.000") == b);
  EXPECT_TRUE(drive.read_file("IN/PICT.000") == a);
  EXPECT_EQ(drive.names("IN"), (std::vector<std::string>{"PICT.000", "PICT.PCT", "hdrcut.lst", "icon.000", "icon.pct"}));
}

TEST(HdrcutProgram, FullDiskEndsWithStatusOneAndKeepsTheBackup) {
  test_support::TempDrive drive;
  const std::string a = counting_bytes(300000);
  drive.write_file("IN/BIG.BIN", a);
  // The backup already exists at its size; only the new file grows.
  test_support::ProgramOutcome outcome = run_in(drive, {"BIG.BIN"}, 100000);
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.error.find("BIG.BIN"), std::string::npos) << outcome.error;
  EXPECT_NE(outcome.error.find("BIG.000"), std::string::npos) << outcome.error;
  EXPECT_TRUE(drive.read_file("IN/BIG.000") == a);
  std::optional<std::string> partial = drive.read_file("IN/BIG.BIN");
  ASSERT_TRUE(partial);
  EXPECT_LE(partial->size(), 100000u);
}

TEST(HdrcutProgram, NoArgumentPrintsTheUsageWithStatusZero) {
  test_support::TempDrive drive;
  drive.make_directory("IN");
  test_support::ProgramOutcome outcome = run_in(drive, {});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.error.rfind("HDRCUT version 0.20 for DOS 1998-05-17", 0), 0u) << outcome.error;
  // The console error stream writes CR LF.
  EXPECT_NE(outcome.error.find("1998-05-17"), std::string::npos);
  EXPECT_NE(outcome.error.find("\r\n-----"), std::string::npos);
}

}  // namespace
}  // namespace hdrcut
