// The built LHA.EXE on a temporary folder mapped as drive C:, with the
// archives it writes checked by three other readers (7-Zip, libarchive's
// bsdtar and lhasa).
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "dos/code_page.h"
#include "testing/host_fs_path.h"
#include "testing/run_program.h"
#include "testing/temp_drive.h"
#include "tools/lha/archive_reader.h"
#include "tools/lha/lzh_fixture.h"

namespace lzh {
namespace {

using testing::lzh_fixture;

// Runs the built program in `directory`, a folder below the root of the drive mapped as C:, so
// relative names in the arguments start there. TZ is set on each call, which keeps DOS stamps from
// depending on the zone of the machine that runs the tests.
test_support::ProgramOutcome run_lha_exe(const test_support::TempDrive& drive, std::vector<std::string> arguments,
                                    const std::string& directory = "", const std::string& zone = "UTC") {
  test_support::ProgramCall call;
  call.program = test_support::program_path("LHA.EXE");
  call.arguments = std::move(arguments);
  call.environment = {"DOSDRIVES=" + drive.drive_entry('C'), "TZ=" + zone};
  call.directory = drive.host(directory);
  return test_support::run_program(call);
}

// The shell's own lookup decides: "command -v" exits with 0 when the name is found. The name goes
// into the command unquoted, so pass a plain word.
bool have_tool(const char* name) {
  return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}

// Exit status of a shell command run in the folder.
int shell(const test_support::TempDrive& drive, const std::string& command) {
  // The redirection binds to the last command of a pipeline, and the status is that command's too:
  // for "bsdtar ... | cmp ..." it is what cmp returns. The && keeps the command from running
  // elsewhere when cd fails.
  std::string line = "cd '" + drive.host_dir() + "' && " + command + " > /dev/null 2>&1";
  return WEXITSTATUS(std::system(line.c_str()));
}

// Text that compresses but does not simply repeat: the label starts over after 1000 lines, while
// the closing number goes on changing (0, 7919, 15838, ... and 5735 for i = 9, since 71271 - 65536
// = 5735).
std::string text_of_size(size_t size) {
  std::string s;
  for (unsigned i = 0; s.size() < size; ++i) {
    s += "Line " + std::to_string(i % 1000) + ": the quick brown fox, " + std::to_string(i * 7919 % 65536) + "\r\n";
  }
  // The loop stops at or past the size, so the last line may be cut in the middle, even between CR
  // and LF.
  s.resize(size);
  return s;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Such data does
// not shrink, which makes pack_smallest keep it as -lh0-.
std::string random_of_size(size_t size) {
  std::mt19937 random(42);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(random());
  return s;
}

struct PeerCase {
  const char* guards;
  // A vector and not a map, because order and repeated names count: the replacement case adds
  // A.TXT twice.
  std::vector<std::pair<std::string, std::string>> files;  // added one by one: name, data
};

// Each case builds one archive with a separate run per file, so all but the first run have to
// rewrite an archive that is already there. The peers then test it, bsdtar's output is compared
// with the input files, and last LHA.EXE extracts its own archive.
TEST(LhaProgram, WrittenArchivesPassThePeers) {
  if (!have_tool("7z") || !have_tool("bsdtar") || !have_tool("lhasa")) GTEST_SKIP() << "7z, bsdtar or lhasa missing";
  const PeerCase cases[] = {
      {"empty file", {{"EMPTY.DAT", ""}}},
      {"one byte", {{"ONE.BIN", "Z"}}},
      {"short text", {{"README.TXT", "Read me first.\r\n"}}},
      {"random data is stored", {{"RANDOM.BIN", random_of_size(300000)}}},
      {"5 MB of text", {{"BIG.TXT", text_of_size(5 * 1024 * 1024)}}},
      {"a run of one byte", {{"RUN.DAT", std::string(200000, '\0')}}},
      {"several members one by one", {{"A.TXT", "alpha\r\n"}, {"B.TXT", text_of_size(40000)}, {"C.BIN", "\x01\x02"}}},
      {"a member replaced", {{"A.TXT", "old text"}, {"B.TXT", "bee"}, {"A.TXT", text_of_size(9000)}}},
      {"Shift-JIS names, one with a 0x5C byte", {{"\x95\x5C.TXT", "hyou\r\n"}, {"\x8A\xBF\x8E\x9A.TXT", "kanji\r\n"}}},
  };
  for (const PeerCase& c : cases) {
    SCOPED_TRACE(c.guards);
    test_support::TempDrive drive;
    drive.make_directory("IN");
    // Holds the newest data under each name. In the replacement case three runs leave two entries,
    // with A.TXT at 9000 bytes.
    std::map<std::string, std::string> expected;
    for (const auto& [name, data] : c.files) {
      drive.write_file("IN/" + name, data);
      // The archive is named without an extension here and read back as ARC.LZH below, so this
      // also covers the default extension.
      test_support::ProgramOutcome add = run_lha_exe(drive, {"a", "ARC", "C:\\IN\\" + name});
      ASSERT_EQ(add.status, 0) << add.error;
      expected[name] = data;
    }
    std::optional<std::string> archive = drive.read_file("ARC.LZH");
    ASSERT_TRUE(archive);
    // Shows that a second add of a name replaces the member: appending it would give three members
    // where two are expected.
    EXPECT_EQ(list_archive(*archive).members.size(), expected.size());
    EXPECT_EQ(shell(drive, "7z t ARC.LZH"), 0);
    EXPECT_EQ(shell(drive, "lhasa t ARC.LZH"), 0);
    // The names stand in single quotes in the command, so the 0x5C byte of the first Shift-JIS
    // name is not taken as a shell escape. The file under IN holds the data written last, which is
    // what a replaced member must give.
    for (const auto& [name, data] : expected) {
      SCOPED_TRACE(name);
      // bsdtar needs to be told the names' code page to accept Shift-JIS.
      EXPECT_EQ(shell(drive, "LC_ALL=C.UTF-8 bsdtar --options lha:hdrcharset=CP932 -xOf ARC.LZH '" +
                                 dos::cp932_to_utf8(name) + "' | cmp - 'IN/" + name + "'"),
                0);
    }
    drive.make_directory("OUT");
    test_support::ProgramOutcome extract = run_lha_exe(drive, {"e", "ARC.LZH", "OUT\\"});
    EXPECT_EQ(extract.status, 0) << extract.error;
    // A member lands under the host's form of its name (UTF-8 on Linux).
    for (const auto& [name, data] : expected) {
      EXPECT_EQ(drive.read_file("OUT/" + test_support::stored_name(name)), data) << name;
    }
    EXPECT_EQ(drive.names("OUT").size(), expected.size()) << "no temporary file left";
  }
}

// Walks one archive through adding, listing and extracting, with both relative and full DOS paths.
// The steps build on each other: the later extractions need the files the first one left in DEST.
TEST(LhaProgram, CommandsFromTheFrontEnd) {
  test_support::TempDrive drive;
  drive.make_directory("WORK");
  drive.write_file("WORK/PICTURE.BIN", "binary member");
  drive.write_file("WORK/NOTE.TXT", "text member");
  ASSERT_EQ(run_lha_exe(drive, {"a", "POST", "PICTURE.BIN"}, "WORK").status, 0);
  // Reaches the archive of the previous run by its full path from another current folder. It must
  // gain a second member, or the *.BIN pattern below would have nothing to leave out.
  ASSERT_EQ(run_lha_exe(drive, {"a", "C:\\WORK\\POST.LZH", "C:\\WORK\\NOTE.TXT"}).status, 0);
  test_support::ProgramOutcome list = run_lha_exe(drive, {"l", "-n1", "WORK\\POST.LZH", "*.BIN"});
  EXPECT_EQ(list.status, 0) << list.error;
  // Compared whole, not searched: a heading or a total in the output would be read back as a file
  // name.
  EXPECT_EQ(list.output, "PICTURE.BIN\r\n");
  EXPECT_EQ(list.error, "");
  drive.make_directory("DEST");
  test_support::ProgramOutcome extract = run_lha_exe(drive, {"e", "C:\\WORK\\POST.LZH", "C:\\DEST\\"});
  EXPECT_EQ(extract.status, 0) << extract.error;
  EXPECT_EQ(drive.read_file("DEST/PICTURE.BIN"), "binary member");
  EXPECT_EQ(drive.read_file("DEST/NOTE.TXT"), "text member");
  // Again over the files it wrote: they hold the members' bytes already.
  test_support::ProgramOutcome again = run_lha_exe(drive, {"e", "C:\\WORK\\POST.LZH", "C:\\DEST\\"});
  // Files that already hold the right bytes count as done, so the status stays 0 although nothing
  // is replaced.
  EXPECT_EQ(again.status, 0) << again.error;
  EXPECT_NE(again.error.find("NOTE.TXT: already there with the same bytes, kept"), std::string::npos) << again.error;
  // A file of a member's name with other bytes is not replaced.
  drive.write_file("DEST/NOTE.TXT", "text memper");
  // The changed text is as long as the member, 11 bytes, so comparing sizes would not tell them
  // apart; the contents have to be read.
  test_support::ProgramOutcome clash = run_lha_exe(drive, {"e", "C:\\WORK\\POST.LZH", "C:\\DEST\\"});
  EXPECT_EQ(clash.status, 1);
  EXPECT_NE(clash.error.find("NOTE.TXT: already exists, skipped"), std::string::npos) << clash.error;
  EXPECT_EQ(drive.read_file("DEST/NOTE.TXT"), "text memper");
}

// A folder under the first temporary name is passed over, as any held name
// is, by every command that writes.
TEST(LhaProgram, AFolderUnderATemporaryNameIsPassedOver) {
  test_support::TempDrive drive;
  drive.write_file("NOTE.TXT", "text member");
  drive.write_file("MORE.TXT", "another member");
  // One folder stands beside the archive and one in the destination, so that adding and extracting
  // each meet the held name.
  drive.make_directory("LHA$0000.TMP");
  drive.make_directory("DEST/LHA$0000.TMP");
  // The first run creates the archive and the second rewrites it, two ways to need a temporary
  // file.
  for (const char* file : {"NOTE.TXT", "MORE.TXT"}) {
    SCOPED_TRACE(file);
    test_support::ProgramOutcome add = run_lha_exe(drive, {"a", "POST.LZH", file});
    EXPECT_EQ(add.status, 0) << add.error;
    EXPECT_EQ(add.error, "");
  }
  test_support::ProgramOutcome extract = run_lha_exe(drive, {"e", "POST.LZH", "DEST"});
  EXPECT_EQ(extract.status, 0) << extract.error;
  EXPECT_EQ(drive.read_file("DEST/NOTE.TXT"), "text member");
  EXPECT_EQ(drive.read_file("DEST/MORE.TXT"), "another member");
  // The whole listing is compared: the folder must still be there, and no file under another
  // temporary name may be left beside it.
  EXPECT_EQ(drive.names(""), (std::vector<std::string>{"DEST", "LHA$0000.TMP", "MORE.TXT", "NOTE.TXT", "POST.LZH"}));
  EXPECT_EQ(drive.names("DEST"), (std::vector<std::string>{"LHA$0000.TMP", "MORE.TXT", "NOTE.TXT"}));
}

TEST(LhaProgram, TwinsDifferingInCaseAreNotMerged) {
  test_support::TempDrive drive;
  drive.write_file("A.TXT", "upper");
  drive.write_file("a.txt", "lower");
  // On a host that ignores case the second write lands in the first file, leaving one name and no
  // twins to test.
  if (drive.names().size() != 2) GTEST_SKIP() << "the host's names do not tell case";
  test_support::ProgramOutcome add = run_lha_exe(drive, {"a", "X", "A.TXT", "a.txt"});
  // Leaving out one file gives status 1, yet the archive is written with the other.
  EXPECT_EQ(add.status, 1);
  EXPECT_EQ(add.error, "LHA: a.txt: the same member name as A.TXT, not added\r\n");
  std::optional<std::string> archive = drive.read_file("X.LZH");
  ASSERT_TRUE(archive) << "the first file is still added";
  ArchiveListing listing = list_archive(*archive);
  ASSERT_EQ(listing.members.size(), 1u);
  drive.make_directory("OUT");
  test_support::ProgramOutcome extract = run_lha_exe(drive, {"e", "X.LZH", "C:\\OUT\\"});
  EXPECT_EQ(extract.status, 0) << extract.error;
  // The file named first on the command line wins, so the member holds its data and not that of
  // a.txt.
  EXPECT_EQ(drive.read_file("OUT/A.TXT"), "upper");
}

// A file-size limit (a full disk, also for root): the reason of the failed
// write is reported, nothing unfinished stays, and the status says so.
TEST(LhaProgram, FullDiskIsReportedWithItsReason) {
  test_support::TempDrive drive;
  drive.write_file("IN.TXT", text_of_size(400000));
  // Made without the limit, so that the extracting case has a whole archive to read.
  ASSERT_EQ(run_lha_exe(drive, {"a", "WHOLE.LZH", "IN.TXT"}).status, 0);
  drive.make_directory("OUT");
  // Taken once WHOLE.LZH and OUT exist; both cases must leave the root exactly like this.
  const std::vector<std::string> before = drive.names("");
  struct Case {
    const char* guards;
    std::vector<std::string> arguments;
    int status;
  };
  // The statuses differ: a failed add leaves no archive at all and gives 2, a member that cannot
  // be written gives 1.
  const Case cases[] = {
      {"adding", {"a", "NEW.LZH", "IN.TXT"}, 2},
      {"extracting", {"e", "WHOLE.LZH", "OUT\\"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    test_support::ProgramCall call;
    call.program = test_support::program_path("LHA.EXE");
    call.arguments = c.arguments;
    call.environment = {"DOSDRIVES=" + drive.drive_entry('C')};
    call.directory = drive.host("");
    // Has to stay below what either command writes, the packed archive as well as the 400000 bytes
    // of IN.TXT; otherwise the write succeeds and nothing is tested.
    call.file_size_limit = 20000;
    test_support::ProgramOutcome outcome = test_support::run_program(call);
    EXPECT_EQ(outcome.status, c.status) << outcome.error;
    // EFBIG is what a write past a file-size limit reports; a disk that is really full gives
    // ENOSPC.
    EXPECT_NE(outcome.error.find(std::strerror(EFBIG)), std::string::npos) << outcome.error;
    EXPECT_EQ(drive.names(""), before) << "no archive, no temporary file";
    EXPECT_TRUE(drive.names("OUT").empty()) << "no cut file";
  }
}

// An interrupt part-way leaves no temporary file: the archive is there
// whole or not at all.
TEST(LhaProgram, InterruptLeavesNoTemporaryFile) {
  test_support::TempDrive drive;
  // Large enough, at 16 MiB, to keep the program busy when the signal comes; the random quarter
  // does not shrink, so there is also much to write.
  drive.write_file("BIG.TXT", text_of_size(12 * 1024 * 1024) + random_of_size(4 * 1024 * 1024));
  drive.make_directory("OUT");
  // Two delays, so that the interrupt can fall into different stages of the work.
  for (const char* delay : {"0.05", "0.2"}) {
    SCOPED_TRACE(delay);
    const std::string command = "DOSDRIVES='" + drive.drive_entry('C') + "' timeout -s INT " + delay + " '" +
                                test_support::program_path("LHA.EXE") + "' a BIG.LZH BIG.TXT";
    // The status is ignored on purpose: a fast machine may finish before the signal, and both
    // outcomes are allowed.
    shell(drive, command);
    for (const std::string& name : drive.names("")) EXPECT_EQ(name.find("LHA$"), std::string::npos) << name;
    if (std::optional<std::string> archive = drive.read_file("BIG.LZH")) {
      EXPECT_EQ(list_archive(*archive).end, ArchiveEnd::kClean) << "an archive in place is whole";
      // Clears the way for the next delay, which must again start without an archive; a leftover
      // would be taken for the result of that run.
      std::filesystem::remove(drive.host("BIG.LZH"));
    }
  }
}

// A FIFO would make a reader wait for a writer that never comes.
TEST(LhaProgram, FifoIsRefusedWithoutWaiting) {
  test_support::TempDrive drive;
  ASSERT_EQ(shell(drive, "mkfifo PIPE.LZH"), 0);
  // The FIFO takes each role in turn: a file to add, an archive to extract, one to list and one to
  // add to.
  const std::vector<std::vector<std::string>> commands = {
      {"a", "NEW.LZH", "PIPE.LZH"}, {"e", "PIPE.LZH"}, {"l", "-n1", "PIPE.LZH"}, {"a", "PIPE.LZH", "X.TXT"}};
  drive.write_file("X.TXT", "x");
  for (const std::vector<std::string>& arguments : commands) {
    SCOPED_TRACE(arguments[0] + " " + arguments[1]);
    test_support::ProgramCall call;
    call.program = test_support::program_path("LHA.EXE");
    call.arguments = arguments;
    call.environment = {"DOSDRIVES=" + drive.drive_entry('C')};
    call.directory = drive.host("");
    // Bounds the run, since a program that opened the FIFO for reading would block until some
    // writer came.
    call.time_limit_seconds = 10;
    test_support::ProgramOutcome outcome = test_support::run_program(call);
    EXPECT_EQ(outcome.status, 2) << outcome.error;
    EXPECT_NE(outcome.error.find("PIPE.LZH: not an ordinary file"), std::string::npos) << outcome.error;
    // The refused add must not leave a NEW.LZH behind, and the FIFO itself must still be in place.
    EXPECT_EQ(drive.names(""), (std::vector<std::string>{"PIPE.LZH", "X.TXT"}));
  }
}

// A DOS stamp is the local time of the machine that extracts; a level-2
// Unix time is one moment everywhere.
TEST(LhaProgram, ExtractedTimeFollowsTheHostZone) {
  struct ZoneCase {
    const char* archive;
    const char* file;
    const char* zone;
    // Seconds since 1970 in UTC, the same measure whatever zone the program was given.
    int64_t mtime;
    const char* guards;
  };
  // 1262304000 is midnight UTC on 1 January 2010. Midnight in Tokyo comes 9 * 3600 = 32400 seconds
  // sooner, hence 1262271600, and in Berlin 3600 sooner, hence 1262300400.
  const ZoneCase cases[] = {
      {"lha213/lh5.lzh", "GPL-2", "UTC", 1262304000, "DOS stamp read in UTC"},
      {"lha213/lh5.lzh", "GPL-2", "Asia/Tokyo", 1262271600, "the same stamp is 9 hours earlier in Tokyo"},
      {"lha213/lh5.lzh", "GPL-2", "Europe/Berlin", 1262300400, "one hour east, winter time"},
      {"lha_unix114i/h2_lh5.lzh", "gpl-2", "Asia/Tokyo", 1262304000, "a Unix time ignores the zone"},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.guards);
    test_support::TempDrive drive;
    drive.write_file("IN.LZH", lzh_fixture(c.archive));
    drive.make_directory("OUT");
    test_support::ProgramOutcome extract = run_lha_exe(drive, {"e", "IN.LZH", "OUT\\"}, "", c.zone);
    ASSERT_EQ(extract.status, 0) << extract.error;
    // With an error_code a file that was not extracted fails the assertion below with its reason
    // instead of throwing.
    std::error_code error;
    std::filesystem::file_time_type written =
        std::filesystem::last_write_time(drive.host(std::string("OUT/") + c.file), error);
    ASSERT_FALSE(error) << error.message();
    // The epoch of file_clock is left to the library, so the time is converted to the system clock
    // before it is counted. The floor drops fractions of a second.
    auto since_epoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(since_epoch).count(), c.mtime);
  }
}

}  // namespace
}  // namespace lzh
