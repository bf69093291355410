// HDRCUT.EXE itself on a temp folder mapped as drive C:, over the real DOS
// layer: what the front end's hand-off relies on, and a full disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

TEST(HdrcutProgram, FullDiskEndsWithStatusOneAndLeavesTheFileAsItWas) {
  test_support::TempDrive drive;
  const std::string a = counting_bytes(300000);
  drive.write_file("IN/BIG.BIN", a);
  test_support::ProgramOutcome outcome = run_in(drive, {"BIG.BIN"}, 100000);
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.error.find("BIG.BIN"), std::string::npos) << outcome.error;
  EXPECT_TRUE(drive.read_file("IN/BIG.BIN") == a);
  // No cut copy, no backup: the folder as before.
  EXPECT_EQ(drive.names("IN"), (std::vector<std::string>{"BIG.BIN"}));
}

// Folders under the first temporary name and the first backup number are
// held names like files: the next numbers are taken.
TEST(HdrcutProgram, FoldersUnderTheNamesArePassedOver) {
  test_support::TempDrive drive;
  const std::string a = counting_bytes(1000);
  drive.write_file("IN/PICT.PCT", a);
  drive.make_directory("IN/HDRC0000.TMP");
  drive.make_directory("IN/PICT.000");
  test_support::ProgramOutcome outcome = run_in(drive, {"PICT.PCT"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.error, "");
  EXPECT_TRUE(drive.read_file("IN/PICT.PCT") == a.substr(128));
  EXPECT_TRUE(drive.read_file("IN/PICT.001") == a);
  EXPECT_EQ(drive.names("IN"), (std::vector<std::string>{"HDRC0000.TMP", "PICT.000", "PICT.001", "PICT.PCT"}));
}

// A read-only file is handled as a DOS rename would move it: its backup
// keeps the bit (a second name of the same file on Linux, whose bits the
// cut file does not share), the cut file under the name is a new file.
TEST(HdrcutProgram, AReadOnlyFileLeavesAReadOnlyBackup) {
  test_support::TempDrive drive;
  const std::string a = counting_bytes(1000);
  drive.write_file("IN/PICT.PCT", a);
  const std::filesystem::perms write = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                       std::filesystem::perms::others_write;
  std::filesystem::permissions(drive.host("IN/PICT.PCT"), write, std::filesystem::perm_options::remove);
  test_support::ProgramOutcome outcome = run_in(drive, {"PICT.PCT"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_TRUE(drive.read_file("IN/PICT.PCT") == a.substr(128));
  EXPECT_TRUE(drive.read_file("IN/PICT.000") == a);
  auto writable = [&](const char* name) {
    return (std::filesystem::status(drive.host(name)).permissions() & std::filesystem::perms::owner_write) !=
           std::filesystem::perms::none;
  };
  EXPECT_FALSE(writable("IN/PICT.000"));
  EXPECT_TRUE(writable("IN/PICT.PCT"));
}

// Killed at moments all through the run (no handler runs): the file's own
// name holds the file as it was or the whole cut, never a part and never
// nothing; a backup that stays is the original whole.
TEST(HdrcutProgram, AKillNeverLeavesACutFileUnderTheName) {
  const std::string a = counting_bytes(24 << 20);
  const std::string cut = a.substr(128);
  int killed = 0;
  for (unsigned after = 500; after < 60000; after = after * 3 / 2) {
    SCOPED_TRACE(after);
    test_support::TempDrive drive;
    drive.write_file("IN/BIG.BIN", a);
    test_support::ProgramCall call;
    call.program = test_support::program_path("HDRCUT.EXE");
    call.arguments = {"BIG.BIN"};
    call.environment = {"DOSDRIVES=" + drive.drive_entry('C')};
    call.directory = drive.host("IN");
    call.kill_after_microseconds = after;
    test_support::ProgramOutcome outcome = test_support::run_program(call);
    ASSERT_TRUE(outcome.started);
    if (outcome.status != 0) ++killed;
    std::optional<std::string> own = drive.read_file("IN/BIG.BIN");
    std::optional<std::string> backup = drive.read_file("IN/BIG.000");
    ASSERT_TRUE(own) << "nothing under the file's name";
    EXPECT_TRUE(*own == a || (*own == cut && backup == a)) << own->size() << " bytes under the name";
    if (backup) {
      EXPECT_TRUE(*backup == a) << backup->size() << " bytes in the backup";
    }
  }
  EXPECT_GT(killed, 0) << "no run was killed part-way: the test saw nothing";
}

struct RefusedInput {
  const char* guards;
  std::string word;
};

TEST(HdrcutProgram, DevicesFifosAndUnreadableListsAreRefused) {
  test_support::TempDrive drive;
  drive.write_file("IN/A.BIN", counting_bytes(300));
  test_support::ProgramCall fifo;
  fifo.program = "/usr/bin/mkfifo";
  fifo.arguments = {drive.host("IN/PIPE")};
  ASSERT_EQ(test_support::run_program(fifo).status, 0);
  // A null device of the test's own (never the system's, which a fault
  // would rename); making one needs root.
  test_support::ProgramCall node;
  node.program = "/usr/bin/mknod";
  node.arguments = {drive.host("IN/NULL"), "c", "1", "3"};
  bool have_node = test_support::run_program(node).status == 0;
  std::vector<std::string> names = {"A.BIN", "PIPE"};
  if (have_node) names.insert(names.begin() + 1, "NULL");
  std::vector<RefusedInput> cases = {
      {"a FIFO: no wait for a writer", "PIPE"},
      {"a FIFO: no wait for a writer", "PIPE"},
      {"a list that fails to read part-way", "@Z:\\proc\\self\\mem"},
      {"a FIFO as the list", "@PIPE"},
  };
  if (have_node) cases.push_back({"a null device", "NULL"});
  for (const RefusedInput& c : cases) {
    SCOPED_TRACE(c.guards);
    test_support::ProgramOutcome outcome = run_in(drive, {"A.BIN", c.word});
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.error.find(c.word.substr(c.word[0] == '@' ? 1 : 0)), std::string::npos) << outcome.error;
    EXPECT_TRUE(drive.read_file("IN/A.BIN") == counting_bytes(300)) << "nothing handled";
    EXPECT_EQ(drive.names("IN"), names);
  }
  if (have_node) {
    // Still the device, not a file put in its place.
    test_support::ProgramCall test;
    test.program = "/usr/bin/test";
    test.arguments = {"-c", drive.host("IN/NULL")};
    EXPECT_EQ(test_support::run_program(test).status, 0);
  }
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
