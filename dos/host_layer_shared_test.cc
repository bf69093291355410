// What every host layer must do alike, run against the layer of the host the
// tests are built for (PosixDos on Linux, WinDos on Windows).
#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "dos/code_page.h"
#include "dos/testing/host_layer_fixture.h"

namespace dos {
namespace {

// A failed open comes back as a marker text, so the caller's comparison fails with a readable
// value instead of a null dereference. A read error also ends the loop with 0 and shows up as a
// shortened text.
std::string read_all(DosServices& dos, std::string_view path, Mode mode) {
  std::unique_ptr<File> file = dos.open(path, mode);
  if (!file) return "<cannot open>";
  std::string text;
  char buffer[256];
  size_t got;
  while ((got = file->read(buffer, sizeof buffer)) > 0) text.append(buffer, got);
  return text;
}

TEST_F(HostLayerTest, SameEntryTellsOneFileFromAnother) {
  DosServices& dos = make_dos();
  c_.write_file("IN/A.TXT", "a");
  c_.write_file("IN/B.TXT", "b");
  d_.write_file("IN/A.TXT", "other a");
  // The row with the bare "A.TXT" needs this: a relative name is resolved against the current
  // directory.
  ASSERT_TRUE(dos.change_directory("C:\\IN"));
  struct Row {
    const char* a;
    const char* b;
    bool same;
    const char* guards;
  } rows[] = {
      {"C:\\IN\\A.TXT", "C:\\IN\\A.TXT", true, "written alike"},
      {"C:\\IN\\A.TXT", "c:\\in\\a.txt", true, "another case finds the one file"},
      {"A.TXT", "C:\\IN\\..\\IN\\A.TXT", true, "another way to it"},
      {"C:\\IN\\A.TXT", "C:\\IN\\B.TXT", false, "another file"},
      {"C:\\IN\\A.TXT", "D:\\IN\\A.TXT", false, "the same name on another drive"},
      {"C:\\IN\\NONE.TXT", "C:\\IN\\NONE.TXT", false, "nothing names no entry"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    EXPECT_EQ(dos.same_entry(r.a, r.b), r.same);
    // The answer must not depend on which path comes first, so each row is asked both ways round.
    EXPECT_EQ(dos.same_entry(r.b, r.a), r.same);
  }
}

TEST_F(HostLayerTest, TextModeWritesCrLfAndReadsToCtrlZ) {
  DosServices& dos = make_dos();
  std::unique_ptr<File> out = dos.open("C:\\T.TXT", Mode::kWriteText);
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->write("one\ntwo\n"));
  // Closed before the host side reads the file, since text may still be buffered until then.
  EXPECT_TRUE(out->close());
  EXPECT_EQ(c_.read_file("T.TXT"), "one\r\ntwo\r\n");

  // The literal is split after \x1a because a hex escape takes every hex digit that follows; the
  // 'a' and 'f' of "after" would otherwise become part of it.
  c_.write_file("Z.TXT", "a\r\nb\x1a" "after");
  // "Z.TXT" carries no drive or folder, so this also relies on the layer starting in the root of
  // C:.
  EXPECT_EQ(read_all(dos, "Z.TXT", Mode::kReadText), "a\nb");
  EXPECT_EQ(read_all(dos, "Z.TXT", Mode::kReadBinary), "a\r\nb\x1a" "after");
  std::string binary;
  // All 256 byte values, among them CR, LF and 0x1A, which text mode would treat specially.
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  std::unique_ptr<File> bin = dos.open("D:\\B.BIN", Mode::kWriteBinary);
  ASSERT_TRUE(bin);
  EXPECT_TRUE(bin->write(binary));
  EXPECT_TRUE(bin->close());
  EXPECT_EQ(d_.read_file("B.BIN"), binary);
}

// Carriage returns alone, in runs, at the ends of reads and of blocks, in
// texts of short and long lines: every one is dropped, nothing else is.
TEST_F(HostLayerTest, TextModeReadDropsEveryCarriageReturnAndNothingElse) {
  DosServices& dos = make_dos();
  // The seed is fixed and the standard defines this generator's sequence, so a failing round can
  // be repeated.
  std::mt19937 random(1996);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Dense CRs in some rounds, a CR LF every line or two in others.
    const unsigned one_in = round % 3 == 0 ? 3 : round % 3 == 1 ? 40 : 400;
    std::string bytes(1 + random() % 5000, '\0');
    // Other bytes come from 'a' to 't' only, so no LF or Ctrl-Z gets in by chance, and the CRs
    // made here stand without an LF.
    for (char& c : bytes) c = random() % one_in == 0 ? '\r' : static_cast<char>('a' + random() % 20);
    // Ctrl-Z goes in before the last seventh: 700 bytes get it at offset 600. Below 7 bytes the
    // division gives 0 and it lands at the end. The CR LF after it must never be seen.
    if (round % 5 == 0) bytes.insert(bytes.size() - bytes.size() / 7, "\x1a" "after the end\r\n");
    // Without a Ctrl-Z, find gives npos and substr keeps the whole text.
    std::string expected = bytes.substr(0, bytes.find('\x1a'));
    std::erase(expected, '\r');
    c_.write_file("CR.TXT", bytes);
    std::unique_ptr<File> file = dos.open("C:\\CR.TXT", Mode::kReadText);
    ASSERT_TRUE(file);
    // The read size follows round % 5 and the CR density round % 3. As 3 and 5 share no factor,
    // every 15 rounds go through all 15 pairings.
    const size_t chunk = std::vector<size_t>{1, 7, 33, 4096, 1 << 16}[round % 5];
    std::string text;
    std::vector<char> buffer(chunk);
    for (size_t got; (got = file->read(buffer.data(), chunk)) > 0;) text.append(buffer.data(), got);
    // Compared with ASSERT_TRUE so that a failure prints the read size rather than two texts of up
    // to several thousand bytes.
    ASSERT_TRUE(text == expected) << "read " << chunk << " bytes at a time";
  }
}

TEST_F(HostLayerTest, CreateNewNeverTakesAHeldName) {
  DosServices& dos = make_dos();
  c_.write_file("WORK0000.TMP", "held");
  // Cleared before the call so that an errno left by an earlier one cannot satisfy the check.
  errno = 0;
  EXPECT_EQ(dos.open("C:\\WORK0000.TMP", Mode::kCreateNewBinary), nullptr);
  EXPECT_EQ(errno, EEXIST);
  errno = 0;
  EXPECT_EQ(dos.open("c:\\work0000.tmp", Mode::kCreateNewText), nullptr) << "a name in other case";
  EXPECT_EQ(errno, EEXIST);
  // Neither refused open may have truncated the file on its way to failing.
  EXPECT_EQ(c_.read_file("WORK0000.TMP"), "held");
  c_.make_directory("WORK0002.TMP");
  errno = 0;
  EXPECT_EQ(dos.open("C:\\WORK0002.TMP", Mode::kCreateNewBinary), nullptr) << "a folder holds its name too";
  EXPECT_EQ(errno, EEXIST);
  std::unique_ptr<File> fresh = dos.open("C:\\WORK0001.TMP", Mode::kCreateNewText);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->write("x\n"));
  EXPECT_TRUE(fresh->close());
  EXPECT_EQ(c_.read_file("WORK0001.TMP"), "x\r\n");
}

TEST_F(HostLayerTest, RenameNeverReplacesButChangesCase) {
  DosServices& dos = make_dos();
  c_.write_file("A.TXT", "a");
  c_.write_file("B.TXT", "b");
  errno = 0;
  EXPECT_FALSE(dos.rename("C:\\A.TXT", "C:\\B.TXT"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(dos.rename("C:\\A.TXT", "C:\\b.txt")) << "a twin in other case";
  EXPECT_EQ(c_.read_file("B.TXT"), "b");
  // Here the twin in other case is the file being renamed itself, so nothing would be replaced and
  // the change of case must go through.
  EXPECT_TRUE(dos.rename("C:\\A.TXT", "C:\\a.txt"));
  // 'B' (0x42) comes before 'a' (0x61) in byte order.
  EXPECT_EQ(c_.names(), (std::vector<std::string>{"B.TXT", "a.txt"}));
  EXPECT_FALSE(dos.rename("C:\\a.txt", "D:\\a.txt"));
  EXPECT_EQ(errno, EXDEV);
}

// The replacement takes the name over in one step; what it refuses leaves
// both files as they were.
TEST_F(HostLayerTest, ReplaceFileTakesAnExistingNameAndRefusesWhatDosForbids) {
  DosServices& dos = make_dos();
  c_.write_file("NEW.TMP", "new");
  c_.write_file("OLD.LZH", "old");
  // Appending gives the file bytes that went through this layer, so the content check after the
  // replacement covers them as well as the host-written "new".
  std::unique_ptr<File> flushed = dos.open("C:\\NEW.TMP", Mode::kAppendBinary);
  ASSERT_TRUE(flushed);
  EXPECT_TRUE(flushed->write(" and flushed"));
  EXPECT_TRUE(flushed->flush_to_disk());
  EXPECT_TRUE(flushed->close());
  EXPECT_TRUE(dos.replace_file("C:\\NEW.TMP", "C:\\old.lzh")) << "a twin in other case is the file replaced";
  // One entry is left: the temporary name is gone, and the target keeps its spelling on disk, not
  // the one in the call.
  EXPECT_EQ(c_.names(), (std::vector<std::string>{"OLD.LZH"}));
  EXPECT_EQ(c_.read_file("OLD.LZH"), "new and flushed");
  EXPECT_TRUE(dos.replace_file("C:\\OLD.LZH", "C:\\FRESH.LZH")) << "a free name is simply taken";
  EXPECT_EQ(c_.names(), (std::vector<std::string>{"FRESH.LZH"}));

  struct Refusal {
    const char* guards;
    const char* target;
    int error;
  };
  c_.write_file("A.TMP", "a");
  c_.write_file("KEPT.TXT", "kept");
  c_.make_directory("DIR");
  // An ASSERT, because the first refusal below has no ground if the attribute was not set.
  ASSERT_TRUE(dos.set_attributes("C:\\KEPT.TXT", kReadOnly));
  // "C:\a.tmp" is the source in other case, so the same-file check has to compare entries and not
  // spellings.
  const Refusal refusals[] = {
      {"a read-only file", "C:\\KEPT.TXT", EACCES},
      {"a folder", "C:\\DIR", EISDIR},
      {"the file itself", "C:\\a.tmp", EINVAL},
      {"another drive", "D:\\A.TMP", EXDEV},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.guards);
    errno = 0;
    EXPECT_FALSE(dos.replace_file("C:\\A.TMP", r.target));
    EXPECT_EQ(errno, r.error);
    // Checked in each round, as the next row uses the same source again.
    EXPECT_EQ(c_.read_file("A.TMP"), "a");
  }
  EXPECT_EQ(c_.read_file("KEPT.TXT"), "kept");
  // The refused move to another drive must not leave a partial copy there.
  EXPECT_TRUE(d_.names().empty());
}

TEST_F(HostLayerTest, LinkFileGivesAFileASecondNameThatOutlivesItsReplacement) {
  DosServices& dos = make_dos();
  c_.write_file("PIC.BIN", "as it was");
  c_.write_file("HELD.000", "held");
  c_.write_file("CUT.TMP", "cut");
  errno = 0;
  EXPECT_FALSE(dos.link_file("C:\\PIC.BIN", "C:\\held.000")) << "a held name, in other case";
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(dos.link_file("C:\\PIC.BIN", "D:\\PIC.000"));
  EXPECT_EQ(errno, EXDEV);
  // The refusals above come first, so they are still tested on a file system without links, where
  // the rest is skipped.
  if (!dos.link_file("C:\\PIC.BIN", "C:\\PIC.000")) {
    GTEST_SKIP() << "the test folder's file system has no links: " << dos.last_error_text();
  }
  EXPECT_EQ(c_.read_file("PIC.000"), "as it was");
  // This must move the name PIC.BIN to other data. Copying the new bytes into the old file instead
  // would change PIC.000 too when both names are a hard link.
  EXPECT_TRUE(dos.replace_file("C:\\CUT.TMP", "C:\\PIC.BIN"));
  EXPECT_EQ(c_.read_file("PIC.BIN"), "cut");
  EXPECT_EQ(c_.read_file("PIC.000"), "as it was");
  EXPECT_EQ(c_.read_file("HELD.000"), "held");
}

TEST_F(HostLayerTest, FindUsesTheDosWildcardRulesInByteOrder) {
  DosServices& dos = make_dos();
  // This character's second byte is 0x5C, the backslash, and its lead byte lies above all ASCII.
  // The name therefore tests path splitting and also sorts last, provided bytes are compared as
  // unsigned.
  const std::string hyou = utf8_to_cp932("表.TXT");
  for (const std::string& name : {std::string("B.TXT"), std::string("A.TXT"), std::string("A.TXTX"),
                                  std::string("LONGNAME.TEXT"), std::string("NOEXT"), hyou}) {
    // Each file holds its own name, which makes its size the length of that name.
    c_.write_file("IN/" + name, name);
  }
  c_.make_directory("IN/SUB.TXT");
  struct Case {
    std::string pattern;
    uint8_t mask;
    std::vector<std::string> names;
    const char* guards;
  };
  const Case cases[] = {
      {"C:\\IN\\*.TXT", 0, {"A.TXT", "B.TXT", hyou}, "no match of a longer extension, no folder"},
      {"C:\\IN\\*.TXT", kDirectory, {"A.TXT", "B.TXT", "SUB.TXT", hyou}, "folders admitted"},
      {"C:\\IN\\?.TXT", 0, {"A.TXT", "B.TXT", hyou}, "? takes one character, a double-byte one too"},
      {"C:\\IN\\*.", 0, {"NOEXT"}, "no extension"},
      {"C:\\IN\\LONGNA~1.TEX", 0, {}, "short names are not matched"},
      {"c:\\in\\a.txt", 0, {"A.TXT"}, "case-blind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    std::vector<std::string> names;
    for (const FoundEntry& entry : dos.find(c.pattern, c.mask)) names.push_back(entry.name);
    EXPECT_EQ(names, c.names);
  }
  std::vector<FoundEntry> one = dos.find("C:\\IN\\B.TXT", 0);
  ASSERT_EQ(one.size(), 1u);
  // The five bytes are the content "B.TXT".
  EXPECT_EQ(one[0].size, 5u);
}

TEST_F(HostLayerTest, AttributesRoundTripAndRuleTheFiles) {
  DosServices& dos = make_dos();
  c_.write_file("F.TXT", "f");
  c_.write_file("G.TXT", "g");
  ASSERT_TRUE(dos.set_attributes("C:\\F.TXT", kHidden | kSystem | kArchive));
  EXPECT_EQ(dos.attributes("C:\\F.TXT"), kHidden | kSystem | kArchive);
  // Only G.TXT is left with mask 0; the next search admits both attributes and finds F.TXT as
  // well.
  EXPECT_TRUE(dos.find("C:\\*.TXT", 0).size() == 1) << "hidden and system are left out";
  EXPECT_EQ(dos.find("C:\\*.TXT", kHidden | kSystem).size(), 2u);

  ASSERT_TRUE(dos.set_attributes("C:\\G.TXT", kReadOnly));
  // Only the read-only bit is compared, so the host may report others beside it.
  EXPECT_EQ(dos.attributes("C:\\G.TXT").value_or(0) & kReadOnly, kReadOnly);
  errno = 0;
  // This mode would empty the file if the refusal came too late; the content check further down
  // would show that.
  EXPECT_EQ(dos.open("C:\\G.TXT", Mode::kWriteBinary), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_FALSE(dos.remove("C:\\G.TXT"));
  EXPECT_EQ(errno, EACCES);
  // 10957 days of 86400 seconds after 1970-01-01, which is midnight UTC on 2000-01-01.
  EXPECT_TRUE(dos.set_modification_time("C:\\G.TXT", 946684800)) << "a read-only file takes a date";
  std::vector<FoundEntry> found = dos.find("C:\\G.TXT", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].mtime, 946684800);
  EXPECT_EQ(c_.read_file("G.TXT"), "g");
  // Clearing the attribute lifts the refusal, so the remove that failed above now succeeds.
  ASSERT_TRUE(dos.set_attributes("C:\\G.TXT", 0));
  EXPECT_TRUE(dos.remove("C:\\G.TXT"));
  EXPECT_FALSE(c_.exists("G.TXT"));
  EXPECT_EQ(dos.attributes("C:\\"), kDirectory);
}

TEST_F(HostLayerTest, EachDriveKeepsItsCurrentDirectory) {
  DosServices& dos = make_dos();
  c_.make_directory("WORK/SUB");
  d_.make_directory("IN");
  const std::string hyou_dir = utf8_to_cp932("表");
  d_.make_directory(hyou_dir);
  EXPECT_TRUE(dos.change_directory("C:\\WORK"));
  // "D:IN" has no backslash after the colon, so it is relative to the current directory of D:,
  // still the root here.
  EXPECT_TRUE(dos.change_directory("D:IN"));
  EXPECT_EQ(dos.current_directory(), "C:\\WORK") << "cd on another drive leaves this one";
  EXPECT_TRUE(dos.change_drive('d'));
  EXPECT_EQ(dos.current_directory(), "D:\\IN");
  EXPECT_TRUE(dos.change_drive('C'));
  // "SUB" is found only if C: kept \WORK while D: was current.
  EXPECT_TRUE(dos.change_directory("SUB"));
  EXPECT_EQ(dos.current_directory(), "C:\\WORK\\SUB");
  EXPECT_FALSE(dos.change_directory("C:\\NONE"));
  EXPECT_FALSE(dos.change_drive('Q'));
  c_.write_file("WORK/SUB/HERE.TXT", "here");
  // Also shows that the two refused changes above left the current directory where it was.
  EXPECT_EQ(read_all(dos, "HERE.TXT", Mode::kReadBinary), "here");
  EXPECT_TRUE(dos.change_directory("D:\\" + hyou_dir));
  EXPECT_TRUE(dos.change_drive('D'));
  EXPECT_EQ(dos.current_directory(), "D:\\" + hyou_dir) << "a 0x5C second byte is no separator";
  // There and back: the DOS form must survive the conversion to a host path, with the 0x5C byte
  // still part of its character.
  std::optional<std::string> host = dos.host_path("D:\\" + hyou_dir + "\\X.TXT");
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(dos.dos_path(*host), "D:\\" + hyou_dir + "\\X.TXT");
}

TEST_F(HostLayerTest, EntryKindAndFolders) {
  DosServices& dos = make_dos();
  c_.write_file("F.TXT", "f");
  EXPECT_EQ(dos.entry_kind("C:\\F.TXT"), EntryKind::kFile);
  EXPECT_EQ(dos.entry_kind("C:\\"), EntryKind::kFolder);
  EXPECT_EQ(dos.entry_kind("C:\\NONE.TXT"), EntryKind::kMissing);
  EXPECT_TRUE(dos.make_directory("C:\\NEW"));
  // The folder made just before holds the name in any case.
  EXPECT_FALSE(dos.make_directory("C:\\new"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(dos.entry_kind("C:\\NEW"), EntryKind::kFolder);
  // The check above left EEXIST in errno.
  errno = 0;
  EXPECT_EQ(dos.open("C:\\NEW", Mode::kReadBinary), nullptr);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(dos.set_modification_time("C:\\NEW", 0));
  EXPECT_EQ(errno, EISDIR);
}

TEST_F(HostLayerTest, ConsoleToAFileKeepsTheBytes) {
  DosServices& dos = make_dos();
  const std::string text = utf8_to_cp932("■13■ 復元します\nソ表\n");
  dos.console_error(text);
  dos.console_output("plain\n");
  // Only a CR before each LF is added. The double-byte text stays in code page 932, without the
  // conversion to UTF-8 that a terminal may get.
  EXPECT_EQ(console_error_text(), utf8_to_cp932("■13■ 復元します\r\nソ表\r\n"));
  EXPECT_EQ(console_output_text(), "plain\r\n");
  EXPECT_FALSE(dos.console_error_is_terminal());
}

TEST_F(HostLayerTest, EnvironmentIsTheGivenOne) {
  DosServices& dos = make_dos({{"ZUVDIR", "C:\\OUT"}});
  EXPECT_EQ(dos.environment("ZUVDIR"), "C:\\OUT");
  // A variable that is not set gives nullopt, which callers can tell from an empty value.
  EXPECT_EQ(dos.environment("ISHDIR"), std::nullopt);
}

}  // namespace
}  // namespace dos
