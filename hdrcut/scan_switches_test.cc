/*
 * Runs the whole header stripper against an in-memory drive and checks how an argument list turns
 * into handled files, an exit status and console text. Most tests build a fresh HdrcutHarness, add
 * files under C:\MAC, call run() and then compare the drive and the console. The arguments,
 * response files included, are scanned to the end before the first name is touched, so a failure
 * in the scan must leave the files as they were. A failure on a name comes later, when the names
 * handled before it are already cut.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/format_text.h"
#include "hdrcut/hdrcut_steps.h"
#include "hdrcut/hdrcut_test_support.h"
#include "hdrcut/hdrcut_test_texts.h"

namespace hdrcut {
namespace {

using common::format_text;
using testing::counting_bytes;
using testing::HdrcutHarness;

const std::string kFile = counting_bytes(300);
// The 172 bytes left of 300 once the 128-byte header is gone; they start with 0x80 where kFile
// starts with 0, so the two cannot be confused.
const std::string kCut = kFile.substr(128);

// Without a newline the whole text comes back, and the substr past it in UsageText then throws,
// which fails that test.
std::string usage_first_line(const std::string& console) { return console.substr(0, console.find('\n')); }

struct UsageCase {
  const char* guards;
  std::vector<std::string> words;
};

// With no words the usage text comes straight from run_names; with "-?" it comes out of
// scan_switches as kEndUsage. Both must end in status 0.
TEST(Hdrcut, UsageText) {
  const UsageCase cases[] = {
      {"no argument", {}},
      {"-? alone", {"-?"}},
      {"-? after names: nothing is handled", {"A.BIN", "-?"}},
      {"only the second character counts", {"-?x"}},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.guards);
    HdrcutHarness h;
    h.dos.add_file("C:\\MAC\\A.BIN", kFile);
    EXPECT_EQ(h.run(c.words), 0);
    const std::string& console = h.dos.console_error_text();
    std::string first = usage_first_line(console);
    EXPECT_EQ(first.rfind("HDRCUT version 0.20 for DOS 1998-05-17", 0), 0u) << first;
    // print_usage adds a notice behind the date on the same line; only its presence is checked
    // here, not its wording.
    EXPECT_GT(first.size(), std::string("HDRCUT version 0.20 for DOS 1998-05-17").size());
    EXPECT_EQ(console.substr(first.size() + 1), want::kUsageAfterFirstLine);
    EXPECT_EQ(h.contents("A.BIN"), kFile);
  }
}

struct NameCase {
  const char* path;
  const char* shown;
  const char* guards;
};

// Calls run_hdrcut directly, because the harness fixes the program path. In the third path the
// scan skips 0x5C after the lead byte 0x83 and takes the next backslash, leaving "HC". In new
// cases, keep a letter from A to F from following \x5C directly: the compiler would read it as
// part of the escape.
TEST(Hdrcut, ProgramNameInTheUsageText) {
  const NameCase cases[] = {
      {"C:\\BIN\\HDRCUT.EXE", "HDRCUT", "after the last backslash, less the extension"},
      {"HDRCUT.EXE", "HDRCUT", "no backslash: the path less four bytes"},
      {"C:\\\x83\x5C\\HC.EXE", "HC", "a 0x5C second byte is no backslash; the real one is"},
      {"C:\\X\\\x83\x5CHC.EXE", "\x83\x5CHC", "a name holding a 0x5C second byte stays whole"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    HdrcutRun run(dos);
    EXPECT_EQ(run_hdrcut(run, {c.path}), 0);
    EXPECT_EQ(dos.console_error_text().rfind(std::string(c.shown) + " version ", 0), 0u)
        << dos.console_error_text();
  }
}

// The lone empty argument still leads to print_usage, which returns kEndFailed before it writes
// anything.
TEST(Hdrcut, EmptyProgramPathEndsWithoutAWord) {
  dos::MemoryDos dos;
  HdrcutRun run(dos);
  EXPECT_EQ(run_hdrcut(run, {""}), 1);
  EXPECT_EQ(dos.console_error_text(), "");
}

struct SwitchCase {
  const char* guards;
  std::vector<std::string> words;
  // The word as the error message must quote it, dash included.
  std::string shown;
};

// "A.BIN" ahead of "-x" is a good name, yet it stays uncut because names are only collected during
// the scan.
TEST(Hdrcut, InvalidSwitchStopsBeforeAnyName) {
  const SwitchCase cases[] = {
      {"an unknown switch", {"A.BIN", "-x"}, "-x"},
      {"- alone", {"-"}, "-"},
      {"no -- convention", {"--", "A.BIN"}, "--"},
      {"an invalid switch before -? wins", {"-x", "-?"}, "-x"},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.guards);
    HdrcutHarness h;
    h.dos.add_file("C:\\MAC\\A.BIN", kFile);
    EXPECT_EQ(h.run(c.words), 1);
    EXPECT_EQ(h.dos.console_error_text(), format_text(want::kInvalidSwitch, {c.shown}));
    EXPECT_EQ(h.contents("A.BIN"), kFile);
  }
}

struct OrderCase {
  const char* guards;
  std::vector<std::pair<std::string, std::string>> lists;  // response files
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> backups;  // backup -> whose contents
};

// X.BIN and X.TXT share the base name X, so they compete for the same backup numbers: the file
// handled first gets X.000, the second X.001. The backup number thus shows the order of handling.
TEST(Hdrcut, OrderOfHandling) {
  const OrderCase cases[] = {
      {"command line from the last", {}, {"X.BIN", "X.TXT"}, {{"X.000", "X.TXT"}, {"X.001", "X.BIN"}}},
      {"response names from the last", {{"L.LST", "X.BIN\r\nX.TXT\r\n"}}, {"@L.LST"},
       {{"X.000", "X.TXT"}, {"X.001", "X.BIN"}}},
      {"the command line before the response file", {{"L.LST", "X.TXT"}}, {"@L.LST", "X.BIN"},
       {{"X.000", "X.BIN"}, {"X.001", "X.TXT"}}},
      {"only the last response file counts",
       {{"L1.LST", "X.BIN"}, {"L2.LST", "X.TXT"}}, {"@L1.LST", "@L2.LST"}, {{"X.000", "X.TXT"}}},
      {"blanks, tabs and newlines separate; a last name without newline counts",
       {{"L.LST", "  X.BIN\t \n\n X.TXT"}}, {"@L.LST"}, {{"X.000", "X.TXT"}, {"X.001", "X.BIN"}}},
      {"a Ctrl-Z ends the response file", {{"L.LST", "X.BIN\x1aX.TXT"}}, {"@L.LST"},
       {{"X.000", "X.BIN"}}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.guards);
    HdrcutHarness h;
    h.dos.add_file("C:\\MAC\\X.BIN", "BIN" + kFile);
    h.dos.add_file("C:\\MAC\\X.TXT", "TXT" + kFile);
    for (const auto& [name, text] : c.lists) h.dos.add_file("C:\\MAC\\" + name, text);
    EXPECT_EQ(h.run(c.words), 0);
    for (const auto& [backup, source] : c.backups) {
      // Each file starts with its own extension, so "X.TXT" gives "TXT" from position 2, to match
      // the first three bytes of the backup. A missing backup reads as "<missing>" and fails the
      // comparison.
      EXPECT_EQ(h.contents(backup).substr(0, 3), source.substr(2, 3)) << backup;
    }
    // The next number must be free, which shows that no further file was handled: X.001 after one
    // backup, X.002 after two. This form of the name holds for up to nine backups.
    EXPECT_FALSE(h.dos.exists("C:\\MAC\\X.00" + std::to_string(c.backups.size())));
    EXPECT_EQ(h.dos.console_error_text(), "");
  }
}

TEST(Hdrcut, HeadingWordInAResponseFileStopsAfterTheWordsBehindIt) {
  HdrcutHarness h;
  h.dos.add_file("C:\\MAC\\A.BIN", kFile);
  h.dos.add_file("C:\\MAC\\B.BIN", kFile);
  h.dos.add_file("C:\\MAC\\C.BIN", kFile);
  h.dos.add_file("C:\\MAC\\hdrcut.lst", "A.BIN\r\nListing of archive\r\nB.BIN\r\nC.BIN\r\n");
  EXPECT_EQ(h.run({"@hdrcut.lst"}), 1);
  EXPECT_EQ(h.dos.console_error_text(), "response:archive not open.\n");
  EXPECT_EQ(h.contents("C.BIN"), kCut);
  EXPECT_EQ(h.contents("B.BIN"), kCut);
  EXPECT_EQ(h.contents("A.BIN"), kFile);
}

// C.BIN comes last and is handled first, so it stays cut although the run ends with status 1.
TEST(Hdrcut, NameThatCannotBeOpenedStopsAndLeavesTheRest) {
  HdrcutHarness h;
  h.dos.add_file("C:\\MAC\\A.BIN", kFile);
  h.dos.add_file("C:\\MAC\\C.BIN", kFile);
  EXPECT_EQ(h.run({"A.BIN", "MISSING.BIN", "C.BIN"}), 1);
  EXPECT_EQ(h.dos.console_error_text(), "argv:MISSING.BIN can not open.\n");
  EXPECT_EQ(h.contents("C.BIN"), kCut);
  EXPECT_EQ(h.contents("A.BIN"), kFile);
}

TEST(Hdrcut, ResponseFileThatCannotBeOpened) {
  HdrcutHarness h;
  h.dos.add_file("C:\\MAC\\A.BIN", kFile);
  EXPECT_EQ(h.run({"A.BIN", "@NONE.LST"}), 1);
  EXPECT_EQ(h.dos.console_error_text(), format_text(want::kResponseNotOpen, {"NONE.LST"}));
  EXPECT_EQ(h.contents("A.BIN"), kFile);
}

// Half a list read would strip some of its files and pass for success.
TEST(Hdrcut, ResponseFileThatFailsToReadStopsBeforeAnyName) {
  const size_t good_bytes[] = {0, 6, 7, 50000};
  std::string list;
  for (int i = 0; i < 10000; ++i) list += "A.BIN\r\n";
  for (size_t good : good_bytes) {
    SCOPED_TRACE(good);
    HdrcutHarness h;
    h.dos.add_file("C:\\MAC\\A.BIN", kFile);
    h.dos.add_file("C:\\MAC\\L.LST", list);
    h.dos.fail_reads_after("C:\\MAC\\L.LST", good);
    EXPECT_EQ(h.run({"A.BIN", "@L.LST"}), 1);
    EXPECT_EQ(h.dos.console_error_text(), format_text(want::kResponseReadError, {"L.LST", std::strerror(EIO)}));
    EXPECT_EQ(h.contents("A.BIN"), kFile);
    EXPECT_FALSE(h.dos.exists("C:\\MAC\\A.000"));
  }
}

TEST(Hdrcut, ResponseFileThatIsADeviceIsRefused) {
  HdrcutHarness h;
  h.dos.add_file("C:\\MAC\\A.BIN", kFile);
  h.dos.add_device("C:\\MAC\\LIST");
  EXPECT_EQ(h.run({"A.BIN", "@LIST"}), 1);
  EXPECT_EQ(h.dos.console_error_text(), "\a" + format_text(want::kNotOrdinaryFile, {"LIST"}));
  EXPECT_EQ(h.contents("A.BIN"), kFile);
}

// A list whose reading runs out of memory (as a huge one would).
class HungryListDos : public dos::MemoryDos {
 public:
  // Matches the name just as the command line gives it, not a full path. The base class opens it
  // first, so L.LST must exist on the drive for the throwing stream to be handed out.
  std::unique_ptr<dos::File> open(std::string_view path, dos::Mode mode) override {
    std::unique_ptr<dos::File> file = MemoryDos::open(path, mode);
    if (file && path == "L.LST") return std::make_unique<Hungry>();
    return file;
  }

 private:
  struct Hungry : dos::File {
    // All three ways of reading throw, so the test does not depend on which one the list reader
    // uses.
    bool read_line(std::string&, size_t) override { throw std::bad_alloc(); }
    int read_char() override { throw std::bad_alloc(); }
    size_t read(char*, size_t) override { throw std::bad_alloc(); }
    bool read_failed() const override { return false; }
    bool write(std::string_view) override { return false; }
    int64_t tell() override { return 0; }
    bool seek(int64_t) override { return false; }
    bool flush_to_disk() override { return false; }
    bool close() override { return true; }
  };
};

// The bad_alloc has to pass through the scan up to the catch in run_hdrcut, which reports it and
// returns 2. A.BIN was collected by then but not handled, so it has no backup.
TEST(Hdrcut, OutOfMemoryReadingTheListIsStatusTwo) {
  HungryListDos dos;
  dos.add_file("C:\\A.BIN", kFile);
  dos.add_file("C:\\L.LST", "A.BIN\r\n");
  HdrcutRun run(dos);
  EXPECT_EQ(run_hdrcut(run, {"HDRCUT.EXE", "A.BIN", "@L.LST"}), 2);
  EXPECT_EQ(dos.console_error_text(), want::kNoMemory);
  EXPECT_EQ(dos.file("C:\\A.BIN"), kFile);
  EXPECT_FALSE(dos.exists("C:\\A.000"));
}

}  // namespace
}  // namespace hdrcut
