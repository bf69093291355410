// What every DOS services layer does alike with names and folders: lookups
// without case, rename, replace_file and link_file with their refusals,
// find-first, attributes and times, the current directory of each drive,
// entry kinds, same_entry, the environment and the console. Run against
// each layer of the build (layer_under_test.h).
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dos/code_page.h"
#include "dos/testing/file_bytes.h"
#include "dos/testing/layer_under_test.h"

namespace dos {
namespace {

// The tests put entries behind drives C: and D: through c() and d(), act on them through the
// DosServices that make_dos returns, and then check the result from both sides. Many are tables: a
// row holds the input, the expected outcome and a guards text, which SCOPED_TRACE prints when that
// row fails. Refusals show as false, nullopt, a null file, kMissing or an empty list, with the
// reason in errno; clearing errno beforehand keeps an older value from passing for the new one.
// Tests that call make_dos inside the loop rely on it starting again from empty drives. This
// helper reduces a find to its names in the order returned, so the comparisons check the order
// too.
std::vector<std::string> found_names(DosServices& dos, std::string_view pattern, uint8_t mask) {
  std::vector<std::string> names;
  for (const FoundEntry& entry : dos.find(pattern, mask)) names.push_back(entry.name);
  return names;
}

TEST_P(LayerContractTest, LooksUpNamesWithoutCase) {
  DosServices& dos = make_dos();
  c().write_file("Mail/in.txt", "in");
  // The length is given because a string built from the bare literal would end at its leading NUL
  // and be empty.
  c().write_file("Data/File.BIN", std::string("\0\r\n\x1a\xff", 5));
  // 0x83 0x72 is one double-byte character whose second byte equals ASCII 'r'; the last two rows
  // depend on that.
  c().write_file("\x83\x72.TXT", "a 0x72 second byte");
  struct Case {
    const char* path;
    std::string contents;  // "<cannot open>": nothing found
    const char* guards;
  };
  // The last two rows belong together. 0x52 is 'R' and 0x72 is 'r', so a lookup folding single
  // bytes would take 83 52 for 83 72 and find the file. Folding has to step over whole double-byte
  // characters, while the extension after them still matches in any case.
  const Case cases[] = {
      {"C:\\MAIL\\IN.TXT", "in", "every component in another case"},
      {"mail/IN.txt", "in", "relative, '/' separating"},
      {"C:\\..\\..\\MAIL\\IN.TXT", "in", "'..' at the root stays at the root"},
      {"C:\\MAIL\\.\\..\\MAIL\\IN.TXT", "in", "'.' and '..' by name"},
      {"DATA\\FILE.BIN", std::string("\0\r\n\x1a\xff", 5), "binary bytes through the lookup"},
      {"C:\\\x83\x72.txt", "a 0x72 second byte", "the ASCII part in other case"},
      {"C:\\\x83\x52.TXT", "<cannot open>", "a second byte is no letter to fold"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.guards);
    EXPECT_EQ(read_all(dos, row.path, Mode::kReadBinary, 256), row.contents);
    // The expected kind follows from the contents column, so a row that cannot be opened must also
    // be reported as missing, not as a file or folder.
    EXPECT_EQ(dos.entry_kind(row.path), row.contents == "<cannot open>" ? EntryKind::kMissing : EntryKind::kFile);
  }
}

TEST_P(LayerCaseTwinsTest, AnExactNameWinsElseTheFirstTwinInByteOrder) {
  DosServices& dos = make_dos();
  // Three names in one folder that differ only in case need a host that keeps them apart;
  // otherwise the later writes would land in the first file.
  c().write_file("Mail/Twin.txt", "exact");
  c().write_file("Mail/TWIN.txt", "first twin");
  c().write_file("Mail/twin.txt", "second twin");
  c().write_file("zuv-ish.log", "lower");
  c().write_file("ZUV-ISH.LOG", "upper");
  struct Case {
    const char* path;
    const char* contents;
    const char* guards;
  };
  // Upper-case letters sort before lower-case ones, so the order is TWIN.txt, Twin.txt, twin.txt.
  // "TWIN.TXT" equals none of them exactly because of its extension, and so falls to TWIN.txt. In
  // the same way "Zuv-Ish.Log" falls to ZUV-ISH.LOG.
  const Case cases[] = {
      {"C:\\Mail\\Twin.txt", "exact", "an exact name wins over its twins"},
      {"C:\\mail\\twin.txt", "second twin", "also in a folder found without case"},
      {"C:\\MAIL\\TWIN.TXT", "first twin", "else the first twin in byte order"},
      {"C:\\zuv-ish.log", "lower", "the lower-case twin by its name"},
      {"C:\\ZUV-ISH.LOG", "upper", "the upper-case twin by its name"},
      {"C:\\Zuv-Ish.Log", "upper", "neither: the first in byte order"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.guards);
    EXPECT_EQ(read_all(dos, row.path, Mode::kReadBinary), row.contents);
  }
}

TEST_P(LayerCaseTwinsTest, TwinsUnderOneDosNameAreTwoEntries) {
  DosServices& dos = make_dos();
  c().write_file("a.txt", "lower");
  c().write_file("A.TXT", "upper");
  // Both names exist exactly as written, so each finds its own file; comparing the names without
  // case would wrongly make them one entry.
  EXPECT_FALSE(dos.same_entry("A.TXT", "a.txt")) << "twins differing in case";
  EXPECT_TRUE(dos.same_entry("A.TXT", "C:\\A.TXT"));
  EXPECT_TRUE(dos.same_entry("a.txt", ".\\a.txt"));
  errno = 0;
  // Changing the case of a file's own name is allowed, but here the new spelling already belongs
  // to a different file. The layer has to compare entries, not names, to tell the two situations
  // apart.
  EXPECT_FALSE(dos.rename("C:\\a.txt", "C:\\A.TXT")) << "nor does a rename join them";
  EXPECT_EQ(errno, EEXIST);
  // Reading both files back shows that the refused rename neither moved nor overwrote one of them.
  EXPECT_EQ(c().read_file("a.txt"), "lower");
  EXPECT_EQ(c().read_file("A.TXT"), "upper");
}

TEST_P(LayerContractTest, SameEntryTellsOneFileFromAnother) {
  DosServices& dos = make_dos();
  c().write_file("IN/A.TXT", "a");
  c().write_file("IN/B.TXT", "b");
  d().write_file("IN/A.TXT", "other a");
  // This gives the bare "A.TXT" in the third row a folder to resolve against.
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
      {"C:\\IN", "c:\\in\\.", true, "a folder"},
      {"C:\\IN\\A.TXT", "C:\\IN\\B.TXT", false, "another file"},
      {"C:\\IN\\A.TXT", "D:\\IN\\A.TXT", false, "the same name on another drive"},
      {"C:\\IN\\NONE.TXT", "C:\\IN\\NONE.TXT", false, "nothing names no entry"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    EXPECT_EQ(dos.same_entry(r.a, r.b), r.same);
    // Asked the other way round, the answer must be the same.
    EXPECT_EQ(dos.same_entry(r.b, r.a), r.same);
  }
}

// One rename, tried on a C: that holds A.TXT and B.TXT beside an empty D:.
struct RenameCase {
  const char* from;
  const char* to;
  int error;  // 0: renamed
  std::vector<std::string> names;  // C:'s root afterwards, in byte order
  const char* guards;
};

TEST_P(LayerContractTest, RenameNeverReplacesButChangesCase) {
  // The case-change row expects B.TXT before a.txt, since 'B' is 0x42 and 'a' is 0x61. That row
  // and the "b.txt" row mark the limit: another spelling of the source itself is free, another
  // spelling of a different file is taken.
  const RenameCase cases[] = {
      {"C:\\A.TXT", "C:\\C.TXT", 0, {"B.TXT", "C.TXT"}, "a free name"},
      {"C:\\A.TXT", "C:\\B.TXT", EEXIST, {"A.TXT", "B.TXT"}, "never replaces"},
      {"C:\\A.TXT", "C:\\b.txt", EEXIST, {"A.TXT", "B.TXT"}, "nor a twin differing in case"},
      {"C:\\a.txt", "C:\\NEW\\X.TXT", ENOENT, {"A.TXT", "B.TXT"}, "target folder missing"},
      {"C:\\Z.TXT", "C:\\Y.TXT", ENOENT, {"A.TXT", "B.TXT"}, "source missing"},
      {"C:\\A.TXT", "C:\\a.txt", 0, {"B.TXT", "a.txt"}, "a case change of the file itself"},
      {"C:\\A.TXT", "D:\\A.TXT", EXDEV, {"A.TXT", "B.TXT"}, "another drive"},
      {"C:\\A.TXT", "C:\\", EEXIST, {"A.TXT", "B.TXT"}, "onto the drive root"},
  };
  for (const RenameCase& row : cases) {
    SCOPED_TRACE(row.guards);
    // A fresh pair of drives for each row, because the renames that succeed would otherwise change
    // what the next row finds.
    DosServices& dos = make_dos();
    c().write_file("A.TXT", "a");
    c().write_file("B.TXT", "b");
    errno = 0;
    EXPECT_EQ(dos.rename(row.from, row.to), row.error == 0);
    // errno is compared only after a refusal; a call that succeeds may leave any value there.
    if (row.error != 0) {
      EXPECT_EQ(errno, row.error);
    }
    EXPECT_EQ(c().names(), row.names);
    // B.TXT is the target of two rows, so its contents show whether a rename wrote over it even
    // where the list of names looks right.
    EXPECT_EQ(c().read_file("B.TXT"), "b");
    // The refused move to D: must not leave a copy behind there.
    EXPECT_TRUE(d().names().empty());
  }
}

// DOS renames a read-only file (only writing and deleting it are refused).
TEST_P(LayerContractTest, RenameTakesAReadOnlyFileAlongAndRefusesWhatIsNoDrive) {
  DosServices& dos = make_dos();
  c().write_file("RO.TXT", "ro");
  ASSERT_TRUE(dos.set_attributes("C:\\RO.TXT", kReadOnly));
  EXPECT_TRUE(dos.rename("C:\\RO.TXT", "C:\\MOVED.TXT"));
  EXPECT_EQ(c().read_file("MOVED.TXT"), "ro");
  // Masked, because a layer may report further attributes beside this one; a missing file gives 0
  // here and fails the check.
  EXPECT_EQ(dos.attributes("C:\\MOVED.TXT").value_or(0) & kReadOnly, kReadOnly);
  errno = 0;
  EXPECT_FALSE(dos.rename("C:\\MOVED.TXT", "Q:\\MOVED.TXT"));
  EXPECT_EQ(errno, ENOENT) << "an unknown drive";
  EXPECT_FALSE(dos.make_directory("Q:\\DIR"));
  EXPECT_EQ(errno, ENOENT);
  ASSERT_TRUE(dos.set_attributes("C:\\MOVED.TXT", 0));
  EXPECT_EQ(c().names(), std::vector<std::string>{"MOVED.TXT"});
}

TEST_P(LayerContractTest, RenameMovesFilesAndFoldersOnTheDrive) {
  DosServices& dos = make_dos();
  c().write_file("IN/A.LZH", "lzh");
  c().make_directory("Out");
  c().write_file("OLD/IN/F.TXT", "f");
  // Both paths are relative and in another case: "in" finds IN and "OUT" finds Out. The existing
  // folder keeps its spelling, while the new file takes the name as written, B.LZH.
  ASSERT_TRUE(dos.rename("in\\a.lzh", "OUT\\B.LZH"));
  EXPECT_EQ(c().read_file("Out/B.LZH"), "lzh");
  EXPECT_FALSE(c().exists("IN/A.LZH"));
  ASSERT_TRUE(dos.rename("C:\\old", "C:\\NEW"));
  EXPECT_EQ(c().names(), (std::vector<std::string>{"IN", "NEW", "Out"}));
  EXPECT_EQ(c().read_file("NEW/IN/F.TXT"), "f") << "a folder moves with what it holds";
  errno = 0;
  // IN exists below NEW, so the target's folder is there and the refusal cannot be for a missing
  // one. Carried out, the move would cut the folder off from the root.
  EXPECT_FALSE(dos.rename("C:\\NEW", "C:\\NEW\\IN\\X")) << "a folder into itself";
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(c().names("NEW"), std::vector<std::string>{"IN"});
}

// The replacement takes the name over in one step; what it refuses leaves
// both files as they were.
TEST_P(LayerContractTest, ReplaceFileTakesAnExistingNameAndRefusesWhatDosForbids) {
  DosServices& dos = make_dos();
  c().write_file("NEW.TMP", "new");
  c().write_file("OLD.LZH", "old");
  // Appending keeps the "new" already in the file, so the text expected after the replacement is
  // "new and flushed".
  std::unique_ptr<File> flushed = dos.open("C:\\NEW.TMP", Mode::kAppendBinary);
  ASSERT_TRUE(flushed);
  EXPECT_TRUE(flushed->write(" and flushed"));
  EXPECT_TRUE(flushed->flush_to_disk());
  // The file is written, flushed and closed before it takes the other name, so the replacement
  // carries its full contents.
  EXPECT_TRUE(flushed->close());
  // The target is given as old.lzh, yet the name left afterwards is OLD.LZH: the replaced entry's
  // spelling stays, not the caller's.
  EXPECT_TRUE(dos.replace_file("C:\\NEW.TMP", "C:\\old.lzh")) << "a twin in other case is the file replaced";
  EXPECT_EQ(c().names(), (std::vector<std::string>{"OLD.LZH"}));
  EXPECT_EQ(c().read_file("OLD.LZH"), "new and flushed");
  EXPECT_TRUE(dos.replace_file("C:\\OLD.LZH", "C:\\FRESH.LZH")) << "a free name is simply taken";
  EXPECT_EQ(c().names(), (std::vector<std::string>{"FRESH.LZH"}));

  struct Refusal {
    const char* guards;
    const char* target;
    int error;
  };
  // A.TMP is the source for every row below and must survive each refusal, since the next row uses
  // it again.
  c().write_file("A.TMP", "a");
  c().write_file("KEPT.TXT", "kept");
  c().make_directory("DIR");
  ASSERT_TRUE(dos.set_attributes("C:\\KEPT.TXT", kReadOnly));
  // The source is valid throughout, so the target alone decides the error. "a.tmp" finds A.TMP
  // itself and must give EINVAL; treating it as an ordinary replacement could cost the only copy.
  const Refusal refusals[] = {
      {"a read-only file", "C:\\KEPT.TXT", EACCES},
      {"a folder", "C:\\DIR", EISDIR},
      {"the file itself", "C:\\a.tmp", EINVAL},
      {"another drive", "D:\\A.TMP", EXDEV},
      {"a missing folder", "C:\\NODIR\\A.TMP", ENOENT},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.guards);
    errno = 0;
    EXPECT_FALSE(dos.replace_file("C:\\A.TMP", r.target));
    EXPECT_EQ(errno, r.error);
    EXPECT_EQ(c().read_file("A.TMP"), "a");
  }
  errno = 0;
  // With the source missing, the existing target has to stay whole: the layer may not clear the
  // name before it knows there is something to put there.
  EXPECT_FALSE(dos.replace_file("C:\\NONE.TMP", "C:\\A.TMP")) << "no replacement";
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(c().read_file("A.TMP"), "a");
  EXPECT_EQ(c().read_file("KEPT.TXT"), "kept");
  EXPECT_TRUE(d().names().empty());
}

TEST_P(LayerContractTest, LinkFileGivesAFileASecondNameThatOutlivesItsReplacement) {
  DosServices& dos = make_dos();
  c().write_file("PIC.BIN", "as it was");
  c().write_file("HELD.000", "held");
  c().write_file("CUT.TMP", "cut");
  // A time set by hand lets the last checks tell a true second name from a copy made during the
  // test, which would carry the time of copying.
  ASSERT_TRUE(dos.set_modification_time("C:\\PIC.BIN", 1262304000));
  // The refusals are checked before the first link that should succeed, so they are tested even
  // where the file system has no links and the rest is skipped.
  errno = 0;
  EXPECT_FALSE(dos.link_file("C:\\PIC.BIN", "C:\\held.000")) << "a held name, in other case";
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(dos.link_file("C:\\PIC.BIN", "D:\\PIC.000"));
  EXPECT_EQ(errno, EXDEV);
  errno = 0;
  EXPECT_FALSE(dos.link_file("C:\\NONE.BIN", "C:\\NONE.000")) << "nothing to link";
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(c().exists("NONE.000"));
  EXPECT_TRUE(d().names().empty());
  // A failure here is taken as the host having no links, so the test is skipped with the layer's
  // own error text instead of failing.
  if (!dos.link_file("C:\\PIC.BIN", "C:\\PIC.000")) {
    GTEST_SKIP() << "the test folder's file system has no links: " << dos.last_error_text();
  }
  EXPECT_EQ(c().read_file("PIC.000"), "as it was");
  // replace_file has to put CUT.TMP under the name PIC.BIN without writing into the old file.
  // Writing into it would show "cut" under PIC.000 too, as both names lead to one file.
  EXPECT_TRUE(dos.replace_file("C:\\CUT.TMP", "C:\\PIC.BIN"));
  EXPECT_EQ(c().read_file("PIC.BIN"), "cut");
  EXPECT_EQ(c().read_file("PIC.000"), "as it was");
  EXPECT_EQ(c().modification_time("PIC.000"), 1262304000) << "the second name keeps the old file's time";
  EXPECT_EQ(c().read_file("HELD.000"), "held");
}

TEST_P(LayerContractTest, FindUsesTheDosWildcardRulesInByteOrder) {
  DosServices& dos = make_dos();
  // In code page 932 this character is 0x95 0x5C. Its second byte equals a backslash, so a
  // bytewise path split would break the name, and its first byte sorts it after all the ASCII
  // names below.
  const std::string hyou = utf8_to_cp932("表.TXT");
  for (const std::string& name : {std::string("B.TXT"), std::string("A.TXT"), std::string("A.TXTX"),
                                  std::string("LONGNAME.TEXT"), std::string("NOEXT"), hyou,
                                  std::string("ro.txt"), std::string("PLAIN.TXT")}) {
    c().write_file("IN/" + name, name);
  }
  // A folder whose name fits *.TXT, so the rows can show that the mask, not the pattern, keeps it
  // out.
  c().make_directory("IN/SUB.TXT");
  struct Case {
    std::string pattern;
    uint8_t mask;
    std::vector<std::string> names;
    const char* guards;
  };
  const Case cases[] = {
      {"C:\\IN\\*.TXT", 0, {"A.TXT", "B.TXT", "PLAIN.TXT", "ro.txt", hyou}, "no match of a longer extension, no folder"},
      {"C:\\IN\\*.TXT", kDirectory, {"A.TXT", "B.TXT", "PLAIN.TXT", "SUB.TXT", "ro.txt", hyou}, "folders admitted"},
      {"C:\\IN\\*.txt", 0, {"A.TXT", "B.TXT", "PLAIN.TXT", "ro.txt", hyou}, "letters in any case"},
      {"C:\\IN\\?.TXT", 0, {"A.TXT", "B.TXT", hyou}, "? takes one character, a double-byte one too"},
      {"C:\\IN\\?????.TXT", 0, {"A.TXT", "B.TXT", "PLAIN.TXT", "ro.txt", hyou}, "'?' matches none at the end of a part"},
      {"C:\\IN\\P*.T?", 0, {}, "'?' does not stand for two characters"},
      {"C:\\IN\\*.", 0, {"NOEXT"}, "*. finds names without extension"},
      {"C:\\IN\\*", 0, {"NOEXT"}, "no dot in the pattern: names without extension"},
      {"C:\\IN\\*.*", 0, {"A.TXT", "A.TXTX", "B.TXT", "LONGNAME.TEXT", "NOEXT", "PLAIN.TXT", "ro.txt", hyou}, "every file"},
      {"C:\\IN\\LONGNA~1.TEX", 0, {}, "short names are not matched"},
      {"c:\\in\\a.txt", 0, {"A.TXT"}, "no wildcard: the name case-blind"},
      {"C:\\IN\\SUB.TXT", 0, {}, "a folder needs 0x10"},
      {"C:\\IN\\NOTHERE.*", kDirectory, {}, "no match"},
      {"C:\\in", kDirectory, {"IN"}, "a folder by its name, as the entry has it"},
      {"C:\\NONE\\*.*", kDirectory, {}, "a missing folder"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.guards);
    EXPECT_EQ(found_names(dos, row.pattern, row.mask), row.names);
  }
  // A missing folder and a folder without matches both give an empty list; errno tells them apart.
  errno = 0;
  EXPECT_TRUE(dos.find("C:\\NOSUCH\\*.*", kDirectory).empty());
  EXPECT_EQ(errno, ENOENT);
  ASSERT_TRUE(dos.change_directory("C:\\IN\\SUB.TXT"));
  // From C:\IN\SUB.TXT the path goes up to IN, down into SUB.TXT and up again, so "plain.*" is
  // looked for in IN.
  EXPECT_EQ(found_names(dos, "..\\SUB.TXT\\..\\plain.*", 0), std::vector<std::string>{"PLAIN.TXT"})
      << "relative to the current directory";
  // The current folder is empty, and even with folders admitted the result has no "." or ".."
  // entries.
  EXPECT_EQ(found_names(dos, "*.*", kDirectory), std::vector<std::string>{});
}

TEST_P(LayerContractTest, FindGivesSizeTimeAndAttributes) {
  DosServices& dos = make_dos();
  c().write_file("W/FOO.ISH", "12345");
  // An entry in lower case, which the calls below reach as FOO.LZH and foo.lzh.
  c().write_file("W/foo.lzh", "");
  c().make_directory("W/SUB.ISH");
  ASSERT_TRUE(dos.set_modification_time("C:\\W\\FOO.ISH", 827066096));
  ASSERT_TRUE(dos.set_attributes("C:\\W\\FOO.LZH", kReadOnly | kArchive));
  std::vector<FoundEntry> one = dos.find("C:\\W\\FOO.ISH", 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].size, 5u);
  EXPECT_EQ(one[0].mtime, 827066096);
  // The host side must show the same second, so the layer cannot merely remember the time it was
  // given.
  EXPECT_EQ(one[0].mtime, c().modification_time("W/FOO.ISH"));
  std::vector<FoundEntry> ro = dos.find("C:\\W\\foo.lzh", 0);
  ASSERT_EQ(ro.size(), 1u);
  // Compared without a mask: the entry carries exactly the two attributes set, and find needs no
  // mask bit to show a read-only or archive file.
  EXPECT_EQ(ro[0].attributes, kReadOnly | kArchive);
  std::vector<FoundEntry> sub = dos.find("C:\\W\\SUB.ISH", kDirectory);
  ASSERT_EQ(sub.size(), 1u);
  // A folder reports kDirectory alone, without an archive bit; the next check asks the same of
  // attributes.
  EXPECT_EQ(sub[0].attributes, kDirectory);
  EXPECT_EQ(dos.attributes("C:\\W"), kDirectory);
}

TEST_P(LayerContractTest, AttributesRoundTripAndRuleTheFiles) {
  DosServices& dos = make_dos();
  c().write_file("F.TXT", "f");
  c().write_file("G.TXT", "g");
  ASSERT_TRUE(dos.set_attributes("C:\\F.TXT", kHidden | kSystem | kArchive));
  EXPECT_EQ(dos.attributes("C:\\F.TXT"), kHidden | kSystem | kArchive);
  // The one name found is G.TXT. F.TXT carries both hidden and system, so the mask must hold both
  // bits before it appears; its archive bit needs none.
  EXPECT_TRUE(dos.find("C:\\*.TXT", 0).size() == 1) << "hidden and system are left out";
  EXPECT_EQ(dos.find("C:\\*.TXT", kHidden | kSystem).size(), 2u);
  // Setting replaces the whole set instead of adding to it: system and archive are gone now, and
  // the hidden bit in the mask is enough to find F.TXT.
  ASSERT_TRUE(dos.set_attributes("C:\\F.TXT", kHidden));
  EXPECT_EQ(found_names(dos, "C:\\*.TXT", kHidden), (std::vector<std::string>{"F.TXT", "G.TXT"}))
      << "hidden only with 0x02";
  EXPECT_EQ(found_names(dos, "C:\\*.TXT", kSystem), std::vector<std::string>{"G.TXT"});
  ASSERT_TRUE(dos.set_attributes("C:\\F.TXT", kSystem));
  EXPECT_EQ(found_names(dos, "C:\\*.TXT", kSystem), (std::vector<std::string>{"F.TXT", "G.TXT"}))
      << "system only with 0x04";
  EXPECT_EQ(found_names(dos, "C:\\*.TXT", kHidden), std::vector<std::string>{"G.TXT"});

  c().make_directory("DIR.TXT");
  ASSERT_TRUE(dos.set_attributes("C:\\DIR.TXT", kHidden));
  // Only kHidden was passed, yet kDirectory is still reported: the folder bit comes from the entry
  // and cannot be set away.
  EXPECT_EQ(dos.attributes("C:\\dir.txt"), kDirectory | kHidden) << "a folder takes attributes too";
  EXPECT_EQ(found_names(dos, "C:\\*.TXT", kDirectory), std::vector<std::string>{"G.TXT"});
  // A hidden folder needs both bits in the mask; with kDirectory alone, as above, it stays out.
  // F.TXT is missing from both lists because it is still marked system.
  EXPECT_EQ(found_names(dos, "C:\\*.TXT", kDirectory | kHidden), (std::vector<std::string>{"DIR.TXT", "G.TXT"}));

  ASSERT_TRUE(dos.set_attributes("C:\\G.TXT", kReadOnly));
  EXPECT_EQ(dos.attributes("C:\\G.TXT").value_or(0) & kReadOnly, kReadOnly);
  errno = 0;
  // The refusal has to come before the file is emptied for writing; the contents are checked
  // further down.
  EXPECT_EQ(dos.open("C:\\G.TXT", Mode::kWriteBinary), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_FALSE(dos.remove("C:\\G.TXT"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_TRUE(dos.set_modification_time("C:\\G.TXT", 946684800)) << "a read-only file takes a date";
  std::vector<FoundEntry> found = dos.find("C:\\G.TXT", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].mtime, 946684800);
  EXPECT_EQ(c().read_file("G.TXT"), "g");
  // Clearing the attribute makes the same remove succeed, so read-only was the sole reason for the
  // refusal.
  ASSERT_TRUE(dos.set_attributes("C:\\G.TXT", 0));
  EXPECT_TRUE(dos.remove("C:\\G.TXT"));
  EXPECT_FALSE(c().exists("G.TXT"));
  EXPECT_EQ(dos.attributes("C:\\"), kDirectory);
  errno = 0;
  EXPECT_EQ(dos.attributes("C:\\NONE.TXT"), std::nullopt);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(dos.set_attributes("C:\\NONE.TXT", kHidden));
  EXPECT_EQ(errno, ENOENT);
  // Setting attributes on a missing name must not create the file.
  EXPECT_FALSE(c().exists("NONE.TXT"));
}

TEST_P(LayerContractTest, SetModificationTime) {
  struct Case {
    const char* path;
    int64_t mtime;
    int error;         // 0: the time is set
    const char* host;  // the entry to look at, relative to C:
    const char* guards;
  };
  // Times are seconds since 1970 in UTC: the ten years to 1980 hold two leap days, so 3652 days x
  // 86400 = 315532800.
  const Case cases[] = {
      {"C:\\PLAIN.TXT", 827066096, 0, "PLAIN.TXT", "1996-03-17 12:34:56 UTC on a plain file"},
      {"c:\\plain.txt", 1262304000, 0, "PLAIN.TXT", "names are looked up without regard to case"},
      {"C:\\RO.TXT", 1262304000, 0, "ro.txt", "a read-only file still takes its time"},
      {"C:\\SUB\\IN.TXT", 315532800, 0, "SUB/in.txt", "1980-01-01, the earliest DOS date"},
      {"C:\\MISSING.TXT", 1262304000, ENOENT, "MISSING.TXT", "no such file"},
      {"C:\\NODIR\\A.TXT", 1262304000, ENOENT, "NODIR/A.TXT", "no such folder on the way"},
      {"C:\\SUB", 1262304000, EISDIR, "SUB", "a directory takes no time"},
      {"C:\\", 1262304000, EISDIR, "", "nor a drive root"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.guards);
    DosServices& dos = make_dos();
    c().write_file("PLAIN.TXT", "plain");
    c().write_file("ro.txt", "ro");
    c().write_file("SUB/in.txt", "in");
    ASSERT_TRUE(dos.set_attributes("C:\\RO.TXT", kReadOnly));
    // The whole value is kept, not just the read-only bit, so the later comparison also notices
    // any other attribute that setting the time changed.
    const std::optional<uint8_t> read_only = dos.attributes("C:\\RO.TXT");
    ASSERT_EQ(read_only.value_or(0) & kReadOnly, kReadOnly);
    // Taken before the call, so a refusal can be checked for leaving the host entry's time as it
    // was.
    const std::optional<int64_t> before = c().modification_time(row.host);
    errno = 0;
    EXPECT_EQ(dos.set_modification_time(row.path, row.mtime), row.error == 0);
    if (row.error != 0) {
      EXPECT_EQ(errno, row.error);
      EXPECT_EQ(c().modification_time(row.host), before) << "a refusal changes nothing";
      continue;
    }
    EXPECT_EQ(c().modification_time(row.host), row.mtime);
    // Mask 0 is enough here, as the rows that succeed all name files and a read-only file needs no
    // bit.
    std::vector<FoundEntry> found = dos.find(row.path, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].mtime, row.mtime) << "find-first shows the time set";
    EXPECT_EQ(c().read_file("PLAIN.TXT"), "plain") << "the contents stay";
    // This has to come before the rename below, which in the RO.TXT row takes the name away.
    EXPECT_EQ(dos.attributes("RO.TXT"), read_only) << "the file stays read-only";
    // The SUB\IN.TXT row also changes folder here, so the time must survive a move as well as a
    // new name.
    ASSERT_TRUE(dos.rename(row.path, "C:\\MOVED.TXT"));
    EXPECT_EQ(c().modification_time("MOVED.TXT"), row.mtime) << "the time moves with the file";
  }
}

TEST_P(LayerContractTest, EachDriveKeepsItsCurrentDirectory) {
  DosServices& dos = make_dos();
  c().make_directory("WORK/SUB");
  d().make_directory("IN");
  // The folder's second byte is 0x5C, the same as a backslash; the end of this test uses it to
  // check that paths are split by character.
  const std::string hyou_dir = utf8_to_cp932("表");
  d().make_directory(hyou_dir);
  EXPECT_EQ(dos.current_directory(), "C:\\");
  // With no backslash after the colon, the path starts at D:'s own current directory, not at its
  // root by definition; the two coincide here.
  EXPECT_TRUE(write_file(dos, "D:ROOT.TXT", Mode::kWriteBinary, "root"));
  EXPECT_EQ(d().read_file("ROOT.TXT"), "root") << "a drive not yet current: its root";
  ASSERT_TRUE(dos.change_drive('d'));
  EXPECT_EQ(dos.current_directory(), "D:\\") << "a drive never made current before: its root";
  ASSERT_TRUE(dos.change_drive('C'));
  EXPECT_TRUE(dos.change_directory("C:\\work"));
  // Windows shows the folder as the cd wrote it ("C:\work"), the other
  // layers by the name the entry has.
  if (layer() != "windows") {
    EXPECT_EQ(dos.current_directory(), "C:\\WORK") << "the name as the entry has it";
  }
  // The folder is entered again in its exact spelling, so the comparisons from here on hold for
  // every layer.
  EXPECT_TRUE(dos.change_directory("C:\\WORK"));
  // A path with a drive letter sets that drive's directory without making the drive current;
  // change_drive is what switches.
  EXPECT_TRUE(dos.change_directory("D:IN"));
  EXPECT_EQ(dos.current_directory(), "C:\\WORK") << "cd on another drive leaves this one";
  EXPECT_TRUE(dos.change_drive('d'));
  EXPECT_EQ(dos.current_directory(), "D:\\IN");
  // D: is current now, yet the file goes to C:\WORK, the directory C: kept while another drive was
  // in use.
  EXPECT_TRUE(write_file(dos, "C:HERE.TXT", Mode::kWriteBinary, "in C:'s own"));
  EXPECT_EQ(c().read_file("WORK/HERE.TXT"), "in C:'s own") << "a drive with no folder after it: its own";
  EXPECT_TRUE(dos.change_directory("c:\\WORK"));
  EXPECT_EQ(dos.current_directory(), "D:\\IN") << "a cd on C: leaves D: current";
  EXPECT_TRUE(dos.change_drive('C'));
  EXPECT_EQ(dos.current_directory(), "C:\\WORK");
  EXPECT_TRUE(dos.change_directory("SUB"));
  EXPECT_EQ(dos.current_directory(), "C:\\WORK\\SUB");
  c().write_file("WORK/SUB/HERE.TXT", "here");
  EXPECT_EQ(read_all(dos, "HERE.TXT", Mode::kReadBinary), "here");
  EXPECT_TRUE(dos.change_directory(".."));
  EXPECT_EQ(dos.current_directory(), "C:\\WORK");
  EXPECT_TRUE(dos.change_directory("\\"));
  EXPECT_EQ(dos.current_directory(), "C:\\");
  EXPECT_TRUE(dos.change_directory("C:\\WORK\\SUB\\")) << "a trailing backslash";
  EXPECT_EQ(dos.current_directory(), "C:\\WORK\\SUB");
  EXPECT_EQ(dos.entry_kind("C:"), EntryKind::kFolder);
  EXPECT_TRUE(dos.same_entry("C:", "C:\\WORK\\SUB")) << "a drive alone names its current folder";
  EXPECT_TRUE(dos.change_directory("D:\\" + hyou_dir));
  EXPECT_TRUE(dos.change_drive('D'));
  EXPECT_EQ(dos.current_directory(), "D:\\" + hyou_dir) << "a 0x5C second byte is no separator";
  // The way to the host and back must give the same DOS path, with the 0x5C byte intact and
  // although X.TXT does not exist.
  std::optional<std::string> host = dos.host_path("D:\\" + hyou_dir + "\\X.TXT");
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(dos.dos_path(*host), "D:\\" + hyou_dir + "\\X.TXT");
}

// As DOS falls back: a drive whose current folder has gone since is taken
// at its root, not refused.
TEST_P(LayerContractTest, ADriveWhoseFolderHasGoneIsTakenAtItsRoot) {
  DosServices& dos = make_dos();
  d().make_directory("FILES");
  ASSERT_TRUE(dos.change_directory("D:\\FILES"));
  // The rename takes the remembered folder away while C: is current, so D: still points at a name
  // that no longer exists.
  ASSERT_TRUE(dos.rename("D:\\FILES", "D:\\MOVED"));
  ASSERT_TRUE(dos.change_drive('D'));
  EXPECT_EQ(dos.current_directory(), "D:\\");
  // Writing by a bare name shows that D: really works from its root and does not merely report it.
  EXPECT_TRUE(write_file(dos, "HERE.TXT", Mode::kWriteBinary, "here"));
  EXPECT_EQ(d().read_file("HERE.TXT"), "here");
}

TEST_P(LayerContractTest, ChangeDirectoryAndDriveRefusals) {
  DosServices& dos = make_dos();
  c().write_file("FILE.TXT", "");
  errno = 0;
  EXPECT_FALSE(dos.change_directory("NOWHERE"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(dos.change_directory("C:\\NONE"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(dos.change_directory("C:\\NONE\\DEEPER"));
  EXPECT_EQ(errno, ENOENT);
  // The name is found, in another case, but is a file, which gives ENOTDIR instead of ENOENT.
  EXPECT_FALSE(dos.change_directory("file.txt"));
  EXPECT_EQ(errno, ENOTDIR);
  // None of the refused changes may have moved the current directory.
  EXPECT_EQ(dos.current_directory(), "C:\\");
  EXPECT_TRUE(dos.change_directory("..")) << "cd .. at the root stays there";
  EXPECT_EQ(dos.current_directory(), "C:\\");
  errno = 0;
  // Drives C: and D: are the ones set up here, so E: and Q: are unknown to the layer.
  EXPECT_FALSE(dos.change_drive('E'));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(dos.change_drive('q'));
  EXPECT_FALSE(dos.change_directory("E:\\"));
  EXPECT_EQ(dos.current_directory(), "C:\\");
}

TEST_P(LayerContractTest, ACurrentDirectoryLongerThan255BytesCannotBeRead) {
  DosServices& dos = make_dos();
  // "C:" and 4 x (backslash + 60 bytes) = 246; a backslash and 8 more = 255,
  // the most DOS allows.
  std::string name(60, 'd');
  std::string base = name + "/" + name + "/" + name + "/" + name;
  c().make_directory(base + "/eeeeeeee");
  // One byte more than its neighbour: 246 + 1 + 9 = 256, just over the limit.
  c().make_directory(base + "/fffffffff");
  ASSERT_TRUE(dos.change_directory(base + "/eeeeeeee"));
  // On Windows the whole host path, the temporary folder's own and all,
  // must fit in MAX_PATH (260) to be read: the 255-byte DOS form cannot.
  if (layer() != "windows") {
    ASSERT_TRUE(dos.current_directory().has_value());
    EXPECT_EQ(dos.current_directory()->size(), 255u);
  }
  // Entering the folder succeeds; the length matters when the path is asked for. A caller must
  // therefore expect nullopt even after a change that worked.
  ASSERT_TRUE(dos.change_directory("..\\fffffffff"));
  EXPECT_FALSE(dos.current_directory().has_value());
  EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST_P(LayerContractTest, EntryKindsFoldersAndRemoval) {
  DosServices& dos = make_dos();
  c().write_file("F.TXT", "f");
  c().write_file("DIR/IN.TXT", "in");
  EXPECT_EQ(dos.entry_kind("C:\\F.TXT"), EntryKind::kFile);
  EXPECT_EQ(dos.entry_kind("c:\\dir\\in.txt"), EntryKind::kFile);
  EXPECT_EQ(dos.entry_kind("dir"), EntryKind::kFolder);
  EXPECT_EQ(dos.entry_kind("C:\\"), EntryKind::kFolder);
  errno = 0;
  EXPECT_EQ(dos.entry_kind("C:\\NONE.TXT"), EntryKind::kMissing);
  EXPECT_EQ(errno, ENOENT);
  // F.TXT exists but cannot hold entries, so a path through it counts as missing and has no
  // attributes.
  EXPECT_EQ(dos.entry_kind("C:\\F.TXT\\X"), EntryKind::kMissing) << "a file on the way";
  EXPECT_EQ(dos.attributes("C:\\F.TXT\\X"), std::nullopt);
  EXPECT_TRUE(dos.make_directory("C:\\NEW"));
  EXPECT_FALSE(dos.make_directory("C:\\new"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(dos.make_directory("C:\\f.txt")) << "a file holds the name";
  EXPECT_EQ(errno, EEXIST);
  // Only the last component is made. A is not created on the way, which the list of names below
  // confirms.
  EXPECT_FALSE(dos.make_directory("C:\\A\\B"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(dos.make_directory("C:\\DIR\\Sub"));
  EXPECT_EQ(dos.attributes("C:\\DIR\\SUB"), kDirectory);
  EXPECT_EQ(dos.entry_kind("C:\\NEW"), EntryKind::kFolder);
  EXPECT_EQ(c().names(), (std::vector<std::string>{"DIR", "F.TXT", "NEW"}));
  errno = 0;
  EXPECT_EQ(dos.open("C:\\NEW", Mode::kReadBinary), nullptr);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(dos.set_modification_time("C:\\NEW", 0));
  EXPECT_EQ(errno, EISDIR);

  // remove is for files: a folder is refused, whether or not it holds anything.
  EXPECT_FALSE(dos.remove("C:\\DIR"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(dos.remove("C:\\NONE.TXT"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(dos.remove("c:\\dir\\in.txt"));
  // Sub keeps the spelling make_directory was given, although it was looked up as SUB.
  EXPECT_EQ(c().names("DIR"), std::vector<std::string>{"Sub"});
}

TEST_P(LayerContractTest, ConsoleKeepsTheBytes) {
  DosServices& dos = make_dos();
  // The layers end a console line differently, so the expected text is built with the layer's own
  // ending in place of each "\n".
  const std::string end(under_test().console_line_end());
  // The second line begins with two characters whose second byte is 0x5C in code page 932; they
  // have to come out unchanged, not as escapes or separators.
  const std::string text = utf8_to_cp932("■13■ 復元します\nソ表\n");
  dos.console_error(text);
  // A control byte and a raw double-byte character, neither to be dropped or converted on the way
  // out.
  dos.console_error("\x07\x81\x9Fmessage\n");
  dos.console_output("plain\n");
  // Two calls arrive joined in order, and the text sent to console_output does not appear among
  // them.
  EXPECT_EQ(under_test().console_error(),
            utf8_to_cp932("■13■ 復元します") + end + utf8_to_cp932("ソ表") + end + "\x07\x81\x9Fmessage" + end);
  EXPECT_EQ(under_test().console_output(), "plain" + end);
  EXPECT_FALSE(dos.console_error_is_terminal());
}

TEST_P(LayerContractTest, EnvironmentIsTheGivenOne) {
  DosServices& dos = make_dos({{"ZUVDIR", "C:\\OUT"}, {"PATH", "C:\\BIN"}, {"EMPTY", ""}});
  EXPECT_EQ(dos.environment("EMPTY"), "") << "set, to nothing";
  EXPECT_EQ(dos.environment("ZUVDIR"), "C:\\OUT");
  // The test process may well have a PATH of its own; the answer must be the one given to
  // make_dos.
  EXPECT_EQ(dos.environment("PATH"), "C:\\BIN");
  EXPECT_EQ(dos.environment("ISHDIR"), std::nullopt);
  EXPECT_EQ(dos.environment("zuvdir"), std::nullopt) << "exact names";
}

}  // namespace
}  // namespace dos
