/*
 * Drives whole runs of the header cutter against an in-memory disk, then checks the exit status,
 * the console text and what the disk holds. Table tests fill the disk, run a command line and
 * compare names and bytes. Tests of failures and of order either switch on a fault in the memory
 * disk or put a wrapper before it that overrides a few calls and passes the rest on. The wrapper
 * and the test share one MemoryDos, so the test can read the disk directly afterwards. Files and
 * faults have to be set before the run they are meant for.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/format_text.h"
#include "dos/memory/forwarding_dos.h"
#include "hdrcut/hdrcut_steps.h"
#include "hdrcut/hdrcut_test_support.h"
#include "hdrcut/hdrcut_test_texts.h"

namespace hdrcut {
namespace {

using testing::counting_bytes;
using testing::HdrcutHarness;

// Serves both ways: as a file to put on the disk before the run, and as a name whose bytes are
// compared after it.
struct Expect {
  std::string name;
  std::string contents;
};

// The words are the command line without the program's name. The list in after need not be
// complete: the one-block case names no backup, and a file left out of the list is not compared.
struct StripCase {
  const char* guards;
  std::vector<Expect> before;
  std::vector<std::string> words;
  std::vector<Expect> after;
};

// The contents expected after a cut. 300 bytes cut by 128 leave 172. The size test comes first
// because substr throws when the start lies past the end, as it would for the five bytes of
// "short".
std::string tail(const std::string& bytes, size_t cut) {
  return bytes.size() <= cut ? std::string() : bytes.substr(cut);
}

std::vector<StripCase> strip_cases() {
  const std::string bin = counting_bytes(300);
  const std::string txt = std::string(200, 'T');
  // 65671 bytes, so 65543 remain after the cut: seven more than 64 KB, which a copy that stopped
  // after one 64 KB block would lose.
  const std::string big = counting_bytes(65536 + 128 + 7);
  // Here the cut leaves 65408 bytes, so the remainder fits in one 64 KB block although the file
  // fills one exactly.
  const std::string block = counting_bytes(65536);
  return {
      {"the backup holds the file, the name the file less 128 bytes",
       {{"FOO.BIN", bin}}, {"FOO.BIN"}, {{"FOO.000", bin}, {"FOO.BIN", tail(bin, 128)}}},
      {"names are handled from the last: FOO.TXT gets .000",
       {{"FOO.BIN", bin}, {"FOO.TXT", txt}}, {"FOO.BIN", "FOO.TXT"},
       {{"FOO.000", txt}, {"FOO.001", bin}, {"FOO.TXT", tail(txt, 128)}, {"FOO.BIN", tail(bin, 128)}}},
      {"the same file twice is shortened twice, each state kept",
       {{"FOO.BIN", bin}}, {"FOO.BIN", "FOO.BIN"},
       {{"FOO.000", bin}, {"FOO.001", tail(bin, 128)}, {"FOO.BIN", tail(bin, 256)}}},
      {"a name without extension", {{"FOO", bin}}, {"FOO"}, {{"FOO.000", bin}, {"FOO", tail(bin, 128)}}},
      {"a numbered extension cannot be renamed to itself: .001",
       {{"FOO.000", bin}}, {"FOO.000"}, {{"FOO.001", bin}, {"FOO.000", tail(bin, 128)}}},
      {"a free number after taken ones", {{"FOO.BIN", bin}, {"FOO.000", "x"}, {"FOO.001", "y"}},
       {"FOO.BIN"}, {{"FOO.000", "x"}, {"FOO.001", "y"}, {"FOO.002", bin}}},
      {"exactly 128 bytes leave an empty file",
       {{"A.BIN", counting_bytes(128)}}, {"A.BIN"}, {{"A.BIN", ""}, {"A.000", counting_bytes(128)}}},
      {"fewer than 128 bytes leave an empty file",
       {{"A.BIN", "short"}}, {"A.BIN"}, {{"A.BIN", ""}, {"A.000", "short"}}},
      {"an empty file stays empty", {{"A.BIN", ""}}, {"A.BIN"}, {{"A.BIN", ""}, {"A.000", ""}}},
      {"64 KB and more: exactly 128 bytes shorter across copy blocks",
       {{"BIG.BIN", big}}, {"BIG.BIN"}, {{"BIG.BIN", tail(big, 128)}, {"BIG.000", big}}},
      {"a file of one block", {{"B.BIN", block}}, {"B.BIN"}, {{"B.BIN", tail(block, 128)}}},
      {"a main name over eight bytes gives the backup its first eight",
       {{"LONGFILENAME.BIN", bin}}, {"LONGFILENAME.BIN"},
       {{"LONGFILE.000", bin}, {"LONGFILENAME.BIN", tail(bin, 128)}}},
      {"a directory on the command line is passed over",
       {{"A.BIN", bin}}, {"C:\\MAC", "A.BIN"}, {{"A.BIN", tail(bin, 128)}, {"A.000", bin}}},
  };
}

// Each case twice: the backup as a second name of the file, and as a copy
// where the host cannot link.
TEST(StripHeader, Cases) {
  for (const StripCase& c : strip_cases()) for (bool links : {true, false}) {
    SCOPED_TRACE(c.guards);
    SCOPED_TRACE(links ? "backup linked" : "backup copied");
    HdrcutHarness h;
    // A refused link sends make_backup on to copy_to_backup. The expected files are the same
    // either way, which is why one table serves both passes.
    if (!links) h.dos.fail_links();
    for (const Expect& e : c.before) h.dos.add_file("C:\\MAC\\" + e.name, e.contents);
    EXPECT_EQ(h.run(c.words), 0);
    for (const Expect& e : c.after) {
      std::string got = h.contents(e.name);
      // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not up to 64 KB of
      // binary data.
      EXPECT_TRUE(got == e.contents) << e.name << ": " << got.size() << " bytes, want " << e.contents.size();
    }
    EXPECT_EQ(h.dos.console_error_text(), "");
    // HDRC is the stem of the temporary names. Finding it here would mean that the cut copy, or
    // the copy made for the backup, was left behind.
    for (const std::string& path : h.dos.listing()) EXPECT_EQ(path.find("HDRC"), std::string::npos) << path;
  }
}

struct LongPathCase {
  const char* guards;
  std::string directory;  // below C:\MAC
};

TEST(StripHeader, BackupStaysBesideAFileWithALongPath) {
  // The path is split within 80 bytes and a directory of 65: beyond them the
  // backup would be moved out of the file's directory under a fragment of a
  // directory name.
  const std::string bin = counting_bytes(300);
  const LongPathCase cases[] = {
      {"a directory longer than 65 bytes", std::string(70, 'D')},
      {"a path longer than 80 bytes", std::string(40, 'D') + "\\" + std::string(40, 'E')},
  };
  for (const LongPathCase& c : cases) {
    SCOPED_TRACE(c.guards);
    HdrcutHarness h;
    const std::string dir = "C:\\MAC\\" + c.directory;
    h.dos.add_directory(dir);
    h.dos.add_file(dir + "\\LONGFILENAME.BIN", bin);
    EXPECT_EQ(h.run({dir + "\\LONGFILENAME.BIN"}), 0);
    // LONGFILENAME is cut to its first eight bytes for the backup, while the directory before it
    // must come through uncut.
    EXPECT_EQ(h.dos.file(dir + "\\LONGFILE.000"), bin);
    EXPECT_EQ(h.dos.file(dir + "\\LONGFILENAME.BIN"), tail(bin, 128));
    // The .ZUV rule sees the extension of the file, not of a fragment.
    h.dos.add_file(dir + "\\NOTE.ZUV", bin);
    // 300 bytes cannot hold a first line of 641, so the rule leaves the file alone. If the
    // extension were taken from a fragment of the path, the rule would not apply and the file
    // would be cut. Passing a file over still counts as success.
    EXPECT_EQ(h.run({dir + "\\NOTE.ZUV"}), 0);
    EXPECT_EQ(h.dos.file(dir + "\\NOTE.ZUV"), bin);
    EXPECT_EQ(h.dos.console_error_text(), "");
  }
}

TEST(StripHeader, AllThousandNumbersTaken) {
  HdrcutHarness h;
  h.dos.add_file("C:\\MAC\\FOO.BIN", counting_bytes(300));
  char number[8];
  for (int i = 0; i < 1000; ++i) {
    // Three digits with leading zeros, .000 to .999, the same names that numbered() builds, so
    // that no number is left free.
    std::snprintf(number, sizeof number, ".%03d", i);
    h.dos.add_file(std::string("C:\\MAC\\FOO") + number, "taken");
  }
  // Each link attempt meets a held name and moves on, until next_backup_name runs out at 1000 and
  // gives nothing. The cut copy is complete by then, but without a backup it must not replace the
  // file.
  EXPECT_EQ(h.run({"FOO.BIN"}), 1);
  EXPECT_EQ(h.contents("FOO.BIN"), counting_bytes(300));
  const std::string& console = h.dos.console_error_text();
  // rfind with position 0 can match only at the start, so this checks the beginning of the text.
  EXPECT_EQ(console.rfind("rename ERROR: ", 0), 0u) << console;
  // Longer than the bare prefix and newline, so some reason stands between them. Its wording is
  // left open.
  EXPECT_GT(console.size(), std::string("rename ERROR: \n").size());
  EXPECT_EQ(console.back(), '\n');
}

// A treated file is cut and gets a backup; one that is not treated keeps its bytes and gets no
// backup, and the run succeeds in both cases.
struct ZuvCase {
  const char* guards;
  const char* name;
  std::string contents;
  bool treated;
};

TEST(ZuvRule, FirstLineOf640) {
  // The rule wants a first line of 641 characters, the newline counted. 640 and a newline make 641
  // and pass; 639 and a newline make 640, 641 and a newline make 642, and both fail. At the end of
  // the file there is no newline to count, so 641 plain characters pass as well.
  const std::string line640(640, 'z');
  const ZuvCase cases[] = {
      {"640 characters and a newline", "A.ZUV", line640 + "\n" + "rest", true},
      {"640 characters, CR LF: the CR is dropped", "A.ZUV", line640 + "\r\n" + "rest", true},
      {"641 characters ending the file", "A.ZUV", line640 + "z", true},
      {"639 characters and a newline", "A.ZUV", std::string(639, 'z') + "\n", false},
      {"641 characters and a newline", "A.ZUV", line640 + "z\n", false},
      {"an empty .ZUV file", "A.ZUV", "", false},
      {"a long first line is read as 2047 characters", "A.ZUV", std::string(3000, 'z'), false},
      {"lower-case extension follows the rule", "a.zuv", line640 + "\n", true},
      {"lower-case extension, wrong length", "a.zuv", "short\n", false},
      {"mixed case", "B.Zuv", std::string(100, 'z') + "\n", false},
      {"other extensions are always treated", "A.BIN", "short\n", true},
      {"the extension is cut to four bytes: .ZUVX counts as .ZUV", "A.ZUVX", "short\n", false},
      {"a Ctrl-Z ends the first line early", "A.ZUV", std::string(300, 'z') + "\x1a" + line640 + "\n", false},
  };
  for (const ZuvCase& c : cases) {
    SCOPED_TRACE(c.guards);
    HdrcutHarness h;
    h.dos.add_file(std::string("C:\\MAC\\") + c.name, c.contents);
    EXPECT_EQ(h.run({c.name}), 0);
    // The cut works on the file's raw bytes, whatever the rule's reading dropped. The CR LF case
    // has 646 bytes and keeps 518, its CR among them.
    std::string expected = c.treated ? tail(c.contents, 128) : c.contents;
    EXPECT_EQ(h.contents(c.name), expected);
    // The main names in the table are one letter long, so the first character is the whole base of
    // the backup name.
    EXPECT_EQ(h.dos.exists("C:\\MAC\\" + std::string(c.name).substr(0, 1) + ".000"), c.treated);
  }
}

// MemoryDos with one file that fills the disk once it holds `limit` bytes:
// the new file that hdrcut creates for the copy.
class FullDiskDos : public dos::ForwardingDos {
 public:
  // The path is compared as the program passes it, not as a full path. An empty path matches none
  // of the names used here, which lets derived classes switch the limit off.
  FullDiskDos(dos::MemoryDos& inner, std::string path, size_t limit)
      : ForwardingDos(inner), path_(std::move(path)), limit_(limit) {}
  std::unique_ptr<dos::File> open(std::string_view path, dos::Mode mode) override {
    std::unique_ptr<dos::File> file = inner_.open(path, mode);
    // The limit goes on after the file has been created, and only for a creating open, so the open
    // itself succeeds and the failure comes from a write or from finishing.
    if (file && path == path_ && mode == dos::Mode::kCreateNewBinary) inner_.limit_file_size(path, limit_);
    return file;
  }

 private:
  std::string path_;
  size_t limit_;
};

// A full disk while copying: the copy is removed and the file stays as it
// was under its own name, with no backup made.
TEST(StripHeader, WriteErrorIsAFailureAndLeavesTheFileAsItWas) {
  // The copy needs 199872 bytes, so each limit is too small: no byte fits, a part of the first 64
  // KB fits, exactly 64 KB fits, or one byte more.
  const size_t limits[] = {0, 1000, 65536, 65537};
  const std::string original = counting_bytes(200000);
  for (size_t limit : limits) {
    SCOPED_TRACE(limit);
    dos::MemoryDos memory;
    memory.add_file("C:\\FOO.BIN", original);
    // FOO.BIN is given without a folder, so the copy's name has none either and must be written
    // here in the same relative form.
    FullDiskDos full(memory, "HDRC0000.TMP", limit);
    HdrcutRun run(full);
    EXPECT_EQ(run_hdrcut(run, {"HDRCUT.EXE", "FOO.BIN"}), 1);
    EXPECT_EQ(memory.file("C:\\FOO.BIN"), original);
    // One name in the whole listing shows both that the unfinished copy is gone and that no
    // FOO.000 was made.
    EXPECT_EQ(memory.listing(), (std::vector<std::string>{"C:\\FOO.BIN"}));
    // A name still registered here could make a later interrupt remove a file that has nothing to
    // do with this copy.
    EXPECT_TRUE(memory.interrupt_removals().empty());
    const std::string& console = memory.console_error_text();
    // The reason must be that of the write. make_copy saves its text before finish() runs, since
    // closing the file can change errno.
    EXPECT_EQ(console, common::format_text(want::kWriteError, {"HDRC0000.TMP", std::strerror(EFBIG), "FOO.BIN"}));
    EXPECT_EQ(console.back(), '\n');
  }
}

// The file fails to read part-way: a short copy must not pass as the whole
// file less its header, and nothing is changed.
TEST(StripHeader, ReadErrorIsAFailureAndLeavesTheFileAsItWas) {
  // The reading stops at the start, inside the header, right after the header, one byte into the
  // data to be kept, and past the first 64 KB. With 128 good bytes the copy would be empty, which
  // must not be taken for a file of just 128 bytes.
  const size_t good_bytes[] = {0, 100, 128, 129, 65536 + 5};
  const std::string original = counting_bytes(200000);
  for (size_t good : good_bytes) {
    SCOPED_TRACE(good);
    HdrcutHarness h;
    h.dos.add_file("C:\\MAC\\FOO.BIN", original);
    h.dos.add_file("C:\\MAC\\BAR.BIN", original);
    h.dos.fail_reads_after("C:\\MAC\\FOO.BIN", good);
    // Names are handled from the last one, so FOO.BIN fails first and ends the run before BAR.BIN
    // is reached.
    EXPECT_EQ(h.run({"BAR.BIN", "FOO.BIN"}), 1);
    EXPECT_EQ(h.contents("FOO.BIN"), original);
    EXPECT_EQ(h.contents("BAR.BIN"), original) << "names after the failure stay untouched";
    EXPECT_EQ(h.dos.listing(), (std::vector<std::string>{"C:\\MAC\\", "C:\\MAC\\BAR.BIN", "C:\\MAC\\FOO.BIN"}));
    EXPECT_EQ(h.dos.console_error_text(), common::format_text(want::kReadError, {"FOO.BIN", std::strerror(EIO)}));
  }
}

// FullDiskDos with a hook in the middle of the copy, where a kill or an
// interrupt would find the run, or where memory runs out.
class MidCopyDos : public FullDiskDos {
 public:
  // The empty path and zero limit leave FullDiskDos without effect, so the hook is the only change
  // to the disk's behaviour.
  MidCopyDos(dos::MemoryDos& inner, std::function<void()> during_copy)
      : FullDiskDos(inner, "", 0), inner_(inner), during_copy_(std::move(during_copy)) {}
  bool copy_file_tail(dos::File& from, int64_t offset, dos::File& to) override {
    // Half the copy, then the hook.
    std::string half(1000, '\0');
    // The read below starts at the file's position, so the header has to be skipped here by hand.
    if (!from.seek(offset)) return false;
    size_t count = from.read(half.data(), half.size());
    if (!to.write(std::string_view(half.data(), count))) return false;
    // At this point the copy exists, is registered for removal and holds up to 1000 bytes. An
    // exception thrown by the hook leaves through strip_header and destroys the TemporaryCopy on
    // its way.
    during_copy_();
    // Goes on where the first part ended. For 5000 bytes and a header of 128, the first 1000 come
    // from offset 128 and the remaining 3872 from offset 1128.
    return inner_.copy_file_tail(from, offset + static_cast<int64_t>(count), to);
  }

 private:
  // Hides the inherited member of the same name; the constructor gives both the same disk.
  dos::MemoryDos& inner_;
  std::function<void()> during_copy_;
};

TEST(StripHeader, WhileCopyingTheFileKeepsItsNameAndTheCopyIsRegistered) {
  const std::string original = counting_bytes(5000);
  dos::MemoryDos memory;
  memory.add_directory("C:\\MAC");
  memory.set_current("C:\\MAC");
  memory.add_file("C:\\MAC\\PIC.BIN", original);
  // Holds the first temporary name, so this run has to take HDRC0001.TMP and must leave the other
  // file as it is.
  memory.add_file("C:\\MAC\\HDRC0000.TMP", "another run's copy");
  std::vector<std::string> seen_removals;
  std::optional<std::string> seen_file;
  // The hook only takes notes, which are compared after the run. The two variables are captured by
  // reference and therefore declared before the wrapper.
  MidCopyDos mid(memory, [&] {
    seen_removals = memory.interrupt_removals();
    seen_file = memory.file("C:\\MAC\\PIC.BIN");
  });
  HdrcutRun run(mid);
  EXPECT_EQ(run_hdrcut(run, {"HDRCUT.EXE", "PIC.BIN"}), 0);
  EXPECT_EQ(seen_removals, (std::vector<std::string>{"HDRC0001.TMP"})) << "the next free number";
  EXPECT_EQ(seen_file, original) << "no cut file under the name while copying";
  EXPECT_TRUE(memory.interrupt_removals().empty()) << "forgotten once renamed";
  EXPECT_EQ(memory.file("C:\\MAC\\PIC.BIN"), original.substr(128));
  EXPECT_EQ(memory.file("C:\\MAC\\PIC.000"), original);
  EXPECT_EQ(memory.file("C:\\MAC\\HDRC0000.TMP"), "another run's copy");
  EXPECT_FALSE(memory.exists("C:\\MAC\\HDRC0001.TMP"));
}

TEST(StripHeader, AnInterruptWhileCopyingLeavesTheFileAsItWas) {
  const std::string original = counting_bytes(5000);
  dos::MemoryDos memory;
  memory.add_file("C:\\PIC.BIN", original);
  MidCopyDos mid(memory, [&] { memory.interrupt(); });
  HdrcutRun run(mid);
  // The simulated interrupt returns to the hook and the run carries on, so the status says nothing
  // useful and is not checked.
  run_hdrcut(run, {"HDRCUT.EXE", "PIC.BIN"});
  // The program would have ended with the interrupt; what it leaves is
  // the file as it was, and nothing else.
  EXPECT_EQ(memory.file("C:\\PIC.BIN"), original);
  EXPECT_FALSE(memory.exists("C:\\HDRC0000.TMP"));
}

TEST(StripHeader, OutOfMemoryIsStatusTwoAndNothingHalfWritten) {
  const std::string original = counting_bytes(5000);
  dos::MemoryDos memory;
  memory.add_file("C:\\PIC.BIN", original);
  MidCopyDos mid(memory, [] { throw std::bad_alloc(); });
  HdrcutRun run(mid);
  // The exception is turned into status 2, apart from the 1 of the reported failures. The copy is
  // removed by its destructor during unwinding, not by an error branch of strip_header.
  EXPECT_EQ(run_hdrcut(run, {"HDRCUT.EXE", "PIC.BIN"}), 2);
  EXPECT_EQ(memory.console_error_text(), "\a" + std::string(want::kOutOfMemory));
  EXPECT_EQ(memory.listing(), (std::vector<std::string>{"C:\\PIC.BIN"}));
  EXPECT_EQ(memory.file("C:\\PIC.BIN"), original);
  EXPECT_TRUE(memory.interrupt_removals().empty());
}

// The whole copy cannot take the file's name: the file never left it, and
// neither the backup nor the copy stays.
class NoRenameOfCopyDos : public FullDiskDos {
 public:
  explicit NoRenameOfCopyDos(dos::MemoryDos& inner) : FullDiskDos(inner, "", 0) {}
  // Refuses only the last step. By then the backup has been made and a read-only bit cleared, so
  // the undoing in strip_header has real work to do. errno is set because the report takes its
  // reason from it.
  bool replace_file(std::string_view from, std::string_view to) override {
    if (from.ends_with(".TMP")) {
      errno = EACCES;
      return false;
    }
    return FullDiskDos::replace_file(from, to);
  }
};

TEST(StripHeader, ACopyThatCannotTakeTheNameIsUndone) {
  const std::string original = counting_bytes(5000);
  for (bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "a read-only file" : "a plain file");
    dos::MemoryDos memory;
    memory.add_file("C:\\PIC.BIN", original, read_only ? dos::kReadOnly : 0);
    NoRenameOfCopyDos refusing(memory);
    HdrcutRun run(refusing);
    EXPECT_EQ(run_hdrcut(run, {"HDRCUT.EXE", "PIC.BIN"}), 1);
    // PIC.000 was made before the refusal, so its absence shows that the backup was taken back, as
    // well as the copy.
    EXPECT_EQ(memory.listing(), (std::vector<std::string>{"C:\\PIC.BIN"}));
    EXPECT_EQ(memory.file("C:\\PIC.BIN"), original);
    // The read-only bit was cleared before the replacement was tried, and has to be back on the
    // file after the failure.
    EXPECT_EQ(memory.attributes("C:\\PIC.BIN"), read_only ? dos::kReadOnly : 0);
    EXPECT_TRUE(memory.interrupt_removals().empty());
    EXPECT_NE(memory.console_error_text().find("HDRC0000.TMP"), std::string::npos) << memory.console_error_text();
  }
}

TEST(StripHeader, ADeviceIsRefusedAndLeftAlone) {
  HdrcutHarness h;
  h.dos.add_file("C:\\MAC\\A.BIN", counting_bytes(300));
  h.dos.add_device("C:\\MAC\\NUL");
  // NUL comes last on the command line and is handled first, so the refusal ends the run before
  // A.BIN is touched.
  EXPECT_EQ(h.run({"A.BIN", "NUL"}), 1);
  EXPECT_EQ(h.dos.entry_kind("C:\\MAC\\NUL"), dos::EntryKind::kSpecial);
  EXPECT_FALSE(h.dos.exists("C:\\MAC\\NUL.000"));
  EXPECT_EQ(h.contents("A.BIN"), counting_bytes(300)) << "names after the refusal stay untouched";
  EXPECT_EQ(h.dos.console_error_text(), common::format_text(want::kNotOrdinaryFile, {"NUL"}));
}

// An interrupt at any step, the creating of the copy included, leaves no
// copy behind: it is made and registered in one step.
TEST(StripHeader, AnInterruptAtAnyStepLeavesNoCopy) {
  auto set_up = [](dos::MemoryDos& memory) { memory.add_file("C:\\PIC.BIN", counting_bytes(5000)); };
  // An undisturbed run on a disk of its own, made to learn how many steps there are to interrupt.
  dos::MemoryDos whole;
  set_up(whole);
  {
    HdrcutRun run(whole);
    ASSERT_EQ(run_hdrcut(run, {"HDRCUT.EXE", "PIC.BIN"}), 0);
  }
  for (size_t step = 1; step <= whole.steps(); ++step) {
    SCOPED_TRACE(step);
    // A fresh disk for each step, so that what one interrupted run left cannot influence the next.
    dos::MemoryDos memory;
    set_up(memory);
    memory.interrupt_at_step(step);
    HdrcutRun run(memory);
    run_hdrcut(run, {"HDRCUT.EXE", "PIC.BIN"});
    // Shows that the step was reached. Without it the listing check could pass on a run that was
    // never interrupted.
    ASSERT_TRUE(memory.interrupted());
    for (const std::string& path : memory.listing()) EXPECT_EQ(path.find("HDRC"), std::string::npos) << path;
  }
}

// Takes what the file's name holds after each step that changes names or
// attributes: where a kill would leave it.
class WatchingDos : public dos::ForwardingDos {
 public:
  // The watched name is a full path, since it is looked up on the inner disk and not compared with
  // the names the program passes.
  WatchingDos(dos::MemoryDos& inner, std::string watched) : ForwardingDos(inner), watched_(std::move(watched)) {}
  bool rename(std::string_view from, std::string_view to) override { return seen(inner_.rename(from, to)); }
  bool replace_file(std::string_view from, std::string_view to) override {
    return seen(inner_.replace_file(from, to));
  }
  bool link_file(std::string_view from, std::string_view to) override { return seen(inner_.link_file(from, to)); }
  bool remove(std::string_view path) override { return seen(inner_.remove(path)); }
  bool set_attributes(std::string_view path, uint8_t attributes) override {
    return seen(inner_.set_attributes(path, attributes));
  }

  std::vector<std::optional<std::string>> held;  // by the name, after each step

 private:
  // The disk operation is the argument, so it has already happened when the name is looked up.
  // Failed operations are noted too, and their result goes back unchanged. An empty optional means
  // that nothing stood under the name.
  bool seen(bool result) {
    held.push_back(inner_.file(watched_));
    return result;
  }
  std::string watched_;
};

TEST(StripHeader, AtEveryStepTheNameHoldsTheFileOrTheWholeCut) {
  const std::string original = counting_bytes(5000);
  for (bool links : {true, false}) for (bool read_only : {false, true}) {
    SCOPED_TRACE(links ? "backup linked" : "backup copied");
    SCOPED_TRACE(read_only ? "a read-only file" : "a plain file");
    dos::MemoryDos memory;
    // A fixed modification time, so that the backup's date can be compared with it below.
    memory.add_file("C:\\PIC.BIN", original, read_only ? dos::kReadOnly : 0, 1262304000);
    if (!links) memory.fail_links();
    WatchingDos watching(memory, "C:\\PIC.BIN");
    HdrcutRun run(watching);
    EXPECT_EQ(run_hdrcut(run, {"HDRCUT.EXE", "PIC.BIN"}), 0) << memory.console_error_text();
    // With nothing noted the loop below would pass without checking anything.
    ASSERT_FALSE(watching.held.empty());
    for (size_t i = 0; i < watching.held.size(); ++i) {
      const std::optional<std::string>& held = watching.held[i];
      // Must stop the test on failure, because the next line reads the value.
      ASSERT_TRUE(held.has_value()) << "nothing under the name after step " << i;
      // Just two states are allowed: the original 5000 bytes or the finished 4872. Any other size
      // would be a partly written file.
      EXPECT_TRUE(*held == original || *held == original.substr(128)) << held->size() << " bytes after step " << i;
    }
    EXPECT_EQ(memory.file("C:\\PIC.BIN"), original.substr(128));
    EXPECT_EQ(memory.file("C:\\PIC.000"), original);
    // The backup is the file as it was, its date and read-only bit
    // included; the cut file is a new one of its own.
    EXPECT_EQ(memory.attributes("C:\\PIC.000"), read_only ? dos::kReadOnly : 0);
    EXPECT_EQ(memory.attributes("C:\\PIC.BIN"), 0);
    // A linked backup has the date because it is the same file; a copied one is given it in
    // copy_to_backup before it takes its number.
    EXPECT_EQ(memory.find("C:\\PIC.000", 0).at(0).mtime, 1262304000);
    EXPECT_EQ(memory.listing(), (std::vector<std::string>{"C:\\PIC.000", "C:\\PIC.BIN"}));
    EXPECT_TRUE(memory.interrupt_removals().empty());
  }
}

// The data that stands in for the user's file is on the disk before the
// file's name is given up to it: the cut copy before it replaces the file,
// and a backup copy before it takes its number.
TEST(StripHeader, WhatReplacesTheFileIsOnTheDiskFirst) {
  struct Case {
    const char* guards;
    bool links;
    std::vector<std::string> steps;
  };
  // The cut copy still holds HDRC0000.TMP while the backup is copied, so the backup's own copy is
  // HDRC0001.TMP. In both orders the replacement comes last, when the backup already has its final
  // name.
  const Case cases[] = {
      {"backup linked", true,
       {"flush C:\\HDRC0000.TMP", "link C:\\PIC.BIN C:\\PIC.000", "replace C:\\HDRC0000.TMP C:\\PIC.BIN"}},
      {"backup copied", false,
       {"flush C:\\HDRC0000.TMP", "flush C:\\HDRC0001.TMP", "rename C:\\HDRC0001.TMP C:\\PIC.000",
        "replace C:\\HDRC0000.TMP C:\\PIC.BIN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos memory;
    memory.add_file("C:\\PIC.BIN", counting_bytes(5000));
    if (!c.links) memory.fail_links();
    HdrcutRun run(memory);
    EXPECT_EQ(run_hdrcut(run, {"HDRCUT.EXE", "PIC.BIN"}), 0);
    // Compares the whole list, so an added, missing or misplaced step fails the test.
    EXPECT_EQ(memory.disk_steps(), c.steps);
  }
}

TEST(StripHeader, AFailedFlushLeavesTheFileAsItWas) {
  const std::string original = counting_bytes(5000);
  dos::MemoryDos memory;
  memory.add_file("C:\\PIC.BIN", original);
  // The writes succeed and only the flush in finish() fails. make_copy then takes the reason after
  // finish(), which is why finish() has to keep errno intact while it lets go of the file.
  memory.fail_flushes();
  HdrcutRun run(memory);
  EXPECT_EQ(run_hdrcut(run, {"HDRCUT.EXE", "PIC.BIN"}), 1);
  EXPECT_EQ(memory.listing(), (std::vector<std::string>{"C:\\PIC.BIN"}));
  EXPECT_EQ(memory.file("C:\\PIC.BIN"), original);
  EXPECT_EQ(memory.console_error_text(),
            common::format_text(want::kWriteError, {"HDRC0000.TMP", std::strerror(EIO), "PIC.BIN"}));
}

// A folder is a name held like any other: the copy takes the next number,
// and so does the backup.
TEST(StripHeader, FoldersUnderTheNamesArePassedOver) {
  const std::string original = counting_bytes(5000);
  for (bool links : {true, false}) {
    SCOPED_TRACE(links ? "backup linked" : "backup copied");
    HdrcutHarness h;
    if (!links) h.dos.fail_links();
    h.dos.add_file("C:\\MAC\\PIC.BIN", original);
    // Pushes the cut copy on to HDRC0001.TMP and, where links are refused, the backup's copy to
    // HDRC0002.TMP.
    h.dos.add_directory("C:\\MAC\\HDRC0000.TMP");
    h.dos.add_directory("C:\\MAC\\PIC.000");
    EXPECT_EQ(h.run({"PIC.BIN"}), 0) << h.dos.console_error_text();
    EXPECT_EQ(h.contents("PIC.BIN"), original.substr(128));
    // PIC.000 is held by the folder, so the link or the rename fails there and the next number is
    // tried.
    EXPECT_EQ(h.contents("PIC.001"), original);
    // Folders are listed with a closing backslash. Both are still there, and no temporary file is
    // left beside them.
    EXPECT_EQ(h.dos.listing(), (std::vector<std::string>{"C:\\MAC\\", "C:\\MAC\\HDRC0000.TMP\\", "C:\\MAC\\PIC.000\\",
                                                         "C:\\MAC\\PIC.001", "C:\\MAC\\PIC.BIN"}));
  }
}

}  // namespace
}  // namespace hdrcut
