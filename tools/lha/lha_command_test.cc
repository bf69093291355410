// LHA.EXE's driver over the in-memory DOS layer.
#include "tools/lha/lha_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dos/memory/memory_dos.h"
#include "tools/lha/archive_reader.h"
#include "tools/lha/crafted_members.h"
#include "tools/lha/crc16.h"
#include "tools/lha/lzh_fixture.h"
#include "tools/lha/member_header.h"

namespace lzh {
namespace {

using testing::level0_member;
using testing::lzh_fixture;

// What one command left behind: its exit status and the bytes it gave to the output sink. Console
// messages are not here; tests read them from the MemoryDos.
struct LhaRun {
  int status;
  std::string output;
};

// Runs a command line in this process. The files stay in `dos`, so a test can run several commands
// on one disk, such as an add and then an extraction. The sink takes everything and reports
// success each time.
LhaRun lha(dos::MemoryDos& dos, std::vector<std::string> arguments) {
  LhaRun run{0, {}};
  run.status = run_lha(dos, arguments, [&](std::string_view bytes) {
    run.output += bytes;
    return true;
  });
  return run;
}

// Reads the names straight from the archive's bytes, in archive order and as stored, so that
// checks on what `a` wrote do not depend on the `l` command.
std::vector<std::string> member_names(const std::string& archive) {
  std::vector<std::string> names;
  for (const MemberEntry& m : list_archive(archive).members) names.push_back(m.header.name);
  return names;
}

// Each input is added by a command of its own: the first creates the archive and the later four
// must carry over the members already there. One extraction then brings all five back.
TEST(LhaCommand, AddedFilesExtractUnchanged) {
  struct Input {
    const char* path;
    std::string data;
    const char* member;
  };
  std::string text;
  // The lines repeat after 37, which gives the packer long matches to find; the other inputs are
  // too short for that.
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i % 37) + " of the posting\r\n";
  // The edge cases of size are no bytes and one byte. Of the names, one is in lower case, and one
  // has 0x5C as the second byte of a double-byte character, which must be taken neither for a path
  // separator nor for a letter to change.
  const Input inputs[] = {
      {"C:\\IN\\EMPTY.DAT", "", "EMPTY.DAT"},
      {"C:\\IN\\ONE.BIN", "\x7F", "ONE.BIN"},
      {"C:\\IN\\text.txt", text, "TEXT.TXT"},
      {"C:\\IN\\\x95\x5C.TXT", "hyou", "\x95\x5C.TXT"},
      {"C:\\IN\\\x8A\xBF\x8E\x9A.TXT", "kanji", "\x8A\xBF\x8E\x9A.TXT"},
  };
  dos::MemoryDos dos;
  dos.add_directory("C:\\OUT");
  dos.add_directory("C:\\ARC");
  for (const Input& in : inputs) {
    // The time is an even second, so a DOS stamp, which counts in steps of two seconds, can hold
    // it without loss.
    dos.add_file(in.path, in.data, 0, 1262304000);
    SCOPED_TRACE(in.path);
    EXPECT_EQ(lha(dos, {"a", "C:\\ARC\\POST", in.path}).status, kAllDone) << dos.console_error_text();
  }
  // The commands above named the archive without an extension.
  std::optional<std::string> archive = dos.file("C:\\ARC\\POST.LZH");
  ASSERT_TRUE(archive) << "the .LZH extension is added";
  // A zero byte where the next header would begin is the end marker.
  EXPECT_EQ(archive->back(), '\0');
  ArchiveListing listing = list_archive(*archive);
  ASSERT_EQ(listing.members.size(), std::size(inputs));
  EXPECT_EQ(listing.end, ArchiveEnd::kClean);
  // The command letter is in upper case here and in lower case above; both must work.
  EXPECT_EQ(lha(dos, {"E", "C:\\ARC\\POST.LZH", "C:\\OUT\\"}).status, kAllDone) << dos.console_error_text();
  for (size_t i = 0; i < std::size(inputs); ++i) {
    SCOPED_TRACE(inputs[i].member);
    EXPECT_EQ(listing.members[i].header.name, inputs[i].member) << "stored without directory, upper case";
    EXPECT_EQ(dos.file(std::string("C:\\OUT\\") + inputs[i].member), inputs[i].data);
    EXPECT_EQ(dos.find(std::string("C:\\OUT\\") + inputs[i].member, 0).at(0).mtime, 1262304000)
        << "the file's own time comes back (TZ=UTC)";
    EXPECT_EQ(static_cast<unsigned char>((*archive)[listing.members[i].header_offset + 19]), 0x20u);
  }
  const std::string& first = *archive;
  // Little-endian, time before date: the time is 0 and the date 0x3C21, which is year 30 after
  // 1980 (30 * 512 = 0x3C00), month 1 (0x20) and day 1. The length 4 is given because the literal
  // begins with zero bytes, at which a plain C string would end.
  EXPECT_EQ(first.substr(15, 4), std::string("\x00\x00\x21\x3C", 4)) << "DOS stamp of 2010-01-01 00:00 UTC";
  std::vector<std::string> left = dos.listing();
  // Temporary files carry LHA$ in their names; after success none may remain.
  for (const std::string& path : left) EXPECT_EQ(path.find("LHA$"), std::string::npos) << path;
}

// The new version must take the first place in the archive, where the old one was, and not go to
// the end behind B.TXT.
TEST(LhaCommand, SameNameReplacesTheMemberInPlace) {
  dos::MemoryDos dos;
  dos.add_file("C:\\A.TXT", "first version");
  dos.add_file("C:\\B.TXT", "other file");
  ASSERT_EQ(lha(dos, {"a", "X.LZH", "A.TXT"}).status, kAllDone);
  ASSERT_EQ(lha(dos, {"a", "X.LZH", "B.TXT"}).status, kAllDone);
  dos.add_file("C:\\a.txt", "second, longer version");
  dos.remove("C:\\A.TXT");
  // With this second add, a.txt is on the disk whichever of the two spellings the removal took.
  dos.add_file("C:\\a.txt", "second, longer version");
  ASSERT_EQ(lha(dos, {"a", "X.LZH", "a.txt"}).status, kAllDone) << dos.console_error_text();
  std::string archive = *dos.file("C:\\X.LZH");
  // The lower-case file name is stored in upper case, which is how it meets the member A.TXT.
  EXPECT_EQ(member_names(archive), (std::vector<std::string>{"A.TXT", "B.TXT"}));
  dos.add_directory("C:\\OUT");
  ASSERT_EQ(lha(dos, {"e", "X.LZH", "C:\\OUT\\"}).status, kAllDone);
  EXPECT_EQ(dos.file("C:\\OUT\\A.TXT"), "second, longer version");
  EXPECT_EQ(dos.file("C:\\OUT\\B.TXT"), "other file");
}

// The first file of a member name wins. A different file that would get the same name is refused
// with a message, but the command goes on: in the second row B.TXT is still added after the
// refusal. Two spellings of one path are no conflict and give no message.
TEST(LhaCommand, FilesOfOneMemberNameAreNotMerged) {
  struct Row {
    std::vector<std::string> names;
    int status;
    std::vector<std::string> members;
    std::string refusal;  // the console text, "" for none
    const char* guards;
  } rows[] = {
      {{"A.TXT", "a.txt"}, kSomethingRefused, {"A.TXT"},
       "LHA: a.txt: the same member name as A.TXT, not added\n", "twins differing in case"},
      {{"D1\\A.TXT", "D2\\A.TXT", "B.TXT"}, kSomethingRefused, {"A.TXT", "B.TXT"},
       "LHA: D2\\A.TXT: the same member name as D1\\A.TXT, not added\n", "one name in two folders"},
      {{"A.TXT", ".\\A.TXT", "B.TXT"}, kAllDone, {"A.TXT", "B.TXT"}, "", "one file named twice is one member"},
      {{"A.TXT"}, kAllDone, {"A.TXT"}, "", "a name finds its own file, not also its twin"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    dos::MemoryDos dos;
    dos.add_file("C:\\A.TXT", "upper");
    // The disk keeps this file beside A.TXT as a separate one, so the two can be told apart by
    // their bytes.
    dos.add_file("C:\\a.txt", "lower");
    // The same bytes as C:\A.TXT, so that the one expectation on the extracted file holds for each
    // row, whichever of the two came first.
    dos.add_file("C:\\D1\\A.TXT", "upper");
    dos.add_file("C:\\D2\\A.TXT", "second folder");
    dos.add_file("C:\\B.TXT", "b");
    std::vector<std::string> arguments{"a", "X"};
    arguments.insert(arguments.end(), r.names.begin(), r.names.end());
    EXPECT_EQ(lha(dos, arguments).status, r.status);
    EXPECT_EQ(dos.console_error_text(), r.refusal);
    // Where no archive was written, the empty string lets the name check report it, instead of an
    // empty optional being dereferenced.
    std::string archive = dos.file("C:\\X.LZH").value_or("");
    EXPECT_EQ(member_names(archive), r.members);
    dos.add_directory("C:\\OUT");
    ASSERT_EQ(lha(dos, {"e", "X.LZH", "C:\\OUT\\"}).status, kAllDone);
    EXPECT_EQ(dos.file("C:\\OUT\\A.TXT"), "upper") << "the first file's bytes are what the member holds";
  }
}

// New members go in where the end marker stood, so the marker and the bytes behind it give way,
// and a new marker closes the archive.
TEST(LhaCommand, AddingToAnArchiveDropsWhatFollowsItsEndMarker) {
  dos::MemoryDos dos;
  dos.add_file("C:\\OLD.LZH", lzh_fixture("lha213/lh5.lzh") + "text after the end marker");
  dos.add_file("C:\\NEW.TXT", "new member");
  ASSERT_EQ(lha(dos, {"a", "OLD.LZH", "NEW.TXT"}).status, kAllDone);
  std::string archive = *dos.file("C:\\OLD.LZH");
  EXPECT_EQ(member_names(archive), (std::vector<std::string>{"GPL-2", "NEW.TXT"}));
  // In this fixture the one member, header and data, takes 7,036 bytes; the end marker comes right
  // after it.
  EXPECT_EQ(archive.substr(0, 7036), lzh_fixture("lha213/lh5.lzh").substr(0, 7036)) << "old member kept byte for byte";
  EXPECT_EQ(list_archive(archive).end, ArchiveEnd::kClean);
}

// A self-extracting archive: the program before the first member stays as
// it was, the members after it are copied or replaced.
TEST(LhaCommand, BytesBeforeTheFirstMemberStay) {
  std::string stub = "MZ";
  // Gives only the letters A to W. Without a '-' the stub cannot hold a method name such as -lh0-,
  // so the search for the first header does not stop inside it.
  for (int i = 0; i < 300; ++i) stub.push_back(static_cast<char>('A' + i % 23));
  const std::string archive = stub + level0_member("A.TXT", "first") + level0_member("C.TXT", "third") +
                              std::string(1, '\0');
  dos::MemoryDos dos;
  dos.add_file("C:\\SFX.EXE", archive);
  dos.add_file("C:\\A.TXT", "first, replaced");
  dos.add_file("C:\\B.TXT", "second");
  // Does both kinds of change at once: A.TXT replaces a member with longer data, and B.TXT is new.
  // C.TXT is not named and must be carried over from behind the replaced member.
  ASSERT_EQ(lha(dos, {"a", "SFX.EXE", "A.TXT", "B.TXT"}).status, kAllDone) << dos.console_error_text();
  const std::string written = *dos.file("C:\\SFX.EXE");
  EXPECT_EQ(written.substr(0, stub.size()), stub);
  // The replaced member stays first, the untouched one keeps its place after it, and the new one
  // goes last.
  EXPECT_EQ(member_names(written), (std::vector<std::string>{"A.TXT", "C.TXT", "B.TXT"}));
  const ArchiveListing listing = list_archive(written);
  EXPECT_EQ(listing.end, ArchiveEnd::kClean);
  EXPECT_EQ(listing.members.at(0).header_offset, stub.size());
  // Extraction does not create the destination folder. The same command succeeds below once the
  // folder is there.
  ASSERT_EQ(lha(dos, {"e", "SFX.EXE", "C:\\OUT\\"}).status, kInputUnusable) << "no such folder yet";
  dos.add_directory("C:\\OUT");
  ASSERT_EQ(lha(dos, {"e", "SFX.EXE", "C:\\OUT\\"}).status, kAllDone) << dos.console_error_text();
  EXPECT_EQ(dos.file("C:\\OUT\\A.TXT"), "first, replaced");
  EXPECT_EQ(dos.file("C:\\OUT\\B.TXT"), "second");
  EXPECT_EQ(dos.file("C:\\OUT\\C.TXT"), "third");
}

// Adding rewrites the archive from its listed members, so one that cannot be listed to a proper
// end is refused: rewriting it would lose whatever lies past the point where the listing stopped.
TEST(LhaCommand, BrokenArchiveIsNeverRewritten) {
  struct Case {
    const char* guards;
    std::string archive;
  };
  const Case cases[] = {
      {"truncated archive", lzh_fixture("regression/truncated.lzh")},
      {"not an archive", "just some text\r\n"},
      {"damaged second header", lzh_fixture("lha213/lh5.lzh").substr(0, 7036) + "\x1E\x00garbage header bytes here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    dos.add_file("C:\\ARC.LZH", c.archive);
    dos.add_file("C:\\NEW.TXT", "data");
    EXPECT_EQ(lha(dos, {"a", "ARC.LZH", "NEW.TXT"}).status, kInputUnusable);
    EXPECT_EQ(dos.file("C:\\ARC.LZH"), c.archive);
    // The archive and the file to add.
    EXPECT_EQ(dos.listing().size(), 2u) << "no temporary file left";
  }
}

// A read error part-way through a file is not its end: the command stops
// as for a file it cannot open, and leaves every file as it was.
TEST(LhaCommand, ReadErrorIsNotTheEndOfTheFile) {
  // The second member matters: reads that fail after 7,036 bytes stop exactly between the two.
  // Taken for the end of the file, that would look like an archive of one whole member, and B.TXT
  // would be lost on rewriting or missing from a list without a word.
  const std::string two_members =
      lzh_fixture("lha213/lh5.lzh").substr(0, 7036) + level0_member("B.TXT", "second") + std::string(1, '\0');
  struct Case {
    const char* guards;
    std::vector<std::string> arguments;
    const char* failing;
    // Bytes that can be read before the error; for NEW.TXT, 3 of its 8.
    size_t good_bytes;
  } cases[] = {
      {"file to add", {"a", "ARC.LZH", "NEW.TXT"}, "C:\\NEW.TXT", 3},
      {"archive added to", {"a", "ARC.LZH", "NEW.TXT"}, "C:\\ARC.LZH", 7036},
      {"archive extracted", {"e", "ARC.LZH", "C:\\OUT\\"}, "C:\\ARC.LZH", 7036},
      {"archive listed", {"l", "-n1", "ARC.LZH"}, "C:\\ARC.LZH", 7036},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    dos.add_file("C:\\ARC.LZH", two_members);
    dos.add_file("C:\\NEW.TXT", "new data");
    dos.add_directory("C:\\OUT");
    dos.fail_reads_after(c.failing, c.good_bytes);
    const std::vector<std::string> before = dos.listing();
    LhaRun run = lha(dos, c.arguments);
    EXPECT_EQ(run.status, kInputUnusable);
    EXPECT_EQ(run.output, "") << "no names from a part of the archive";
    // Adding 3 to the pointer skips "C:\", since the message names the file as the command line
    // gave it. The text after it must be that of the read error.
    EXPECT_NE(dos.console_error_text().find(std::string(c.failing + 3) + ": " + std::strerror(EIO)),
              std::string::npos)
        << dos.console_error_text();
    EXPECT_EQ(dos.file("C:\\ARC.LZH"), two_members);
    EXPECT_EQ(dos.listing(), before) << "nothing extracted, no temporary file left";
  }
}

// With no destination given, the members go to the current directory. The file there differs from
// the member's name only in case and still counts as existing; the message shows the name as the
// archive spells it.
TEST(LhaCommand, ExistingFileIsSkippedAndReported) {
  dos::MemoryDos dos;
  dos.add_file("C:\\M.LZH", lzh_fixture("regression/multiple.lzh"));
  dos.add_file("C:\\FILE3.TXT", "mine");
  LhaRun run = lha(dos, {"e", "M.LZH"});
  EXPECT_EQ(run.status, kSomethingRefused);
  EXPECT_EQ(dos.file("C:\\FILE3.TXT"), "mine");
  EXPECT_NE(dos.console_error_text().find("file3.txt: already exists, skipped"), std::string::npos)
      << dos.console_error_text();
  EXPECT_TRUE(dos.exists("C:\\file1.txt"));
  EXPECT_TRUE(dos.exists("C:\\file4.txt")) << "the members after the skipped one still come out";
}

// Three bytes, the first not zero, whose CRC-16 is 0: laid over the last
// bytes of a file they keep its size and its CRC-16 and change its bytes.
std::string crc16_neutral_bytes() {
  // For a fixed first byte, the two bytes after it take a 16-bit CRC to each of its 65,536 values
  // once, so one tail gives 0 and the loop finds it.
  for (unsigned tail = 0; tail < 0x10000; ++tail) {
    std::string d = {'\x01', static_cast<char>(tail >> 8), static_cast<char>(tail & 0xFF)};
    if (crc16(d) == 0) return d;
  }
  // Not expected to be reached; the caller asserts a size of 3 before it uses the bytes.
  return {};
}

// A rerun over the same archive finds the members' files there: the same
// bytes count as extracted, anything else of that name stays and is refused.
TEST(LhaCommand, ExistingFileOfAMemberName) {
  const std::string archive = lzh_fixture("lha213/lh5.lzh");
  std::string member;  // GPL-2 as the archive holds it
  {
    // The fixture holds the member packed, so its plain bytes come from an extraction onto an
    // empty disk.
    dos::MemoryDos fresh;
    fresh.add_file("C:\\A.LZH", archive);
    ASSERT_EQ(lha(fresh, {"e", "A.LZH"}).status, kAllDone);
    member = fresh.file("C:\\GPL-2").value_or("");
    // The cases below rely on this size: they change byte 9,000 and cut the member to 18,091
    // bytes.
    ASSERT_EQ(member.size(), 18092u);
  }
  std::string one_byte_off = member;
  // Changes one bit far from both ends, so that a comparison of the size or of the first bytes
  // alone would miss it.
  one_byte_off[9000] ^= 0x20;
  const std::string neutral = crc16_neutral_bytes();
  ASSERT_EQ(neutral.size(), 3u);
  std::string same_crc = member;
  // This CRC starts from 0, so the CRC of two XORed strings is the XOR of their CRCs, and leading
  // zero bytes add nothing. XORing in a string whose CRC is 0 therefore leaves the member's CRC as
  // it was, while its nonzero first byte changes the data.
  for (size_t i = 0; i < 3; ++i) same_crc[same_crc.size() - 3 + i] ^= neutral[i];
  ASSERT_EQ(crc16(same_crc), crc16(member));
  ASSERT_NE(same_crc, member);
  struct Case {
    const char* guards;
    std::string existing;
    uint8_t attributes;
    int status;
    const char* said;
  };
  const char* const kept = "GPL-2: already there with the same bytes, kept";
  const char* const skipped = "GPL-2: already exists, skipped";
  // Only equal bytes count as extracted. The row with the same CRC-16 fails if sizes and checksums
  // are compared in place of bytes. The rows one byte shorter and one byte longer agree with the
  // member as far as the shorter of the two goes, so a comparison that stops there would pass
  // them.
  const Case cases[] = {
      {"the same bytes", member, 0, kAllDone, kept},
      {"the same bytes, read-only", member, dos::kReadOnly, kAllDone, kept},
      {"same size, one byte other", one_byte_off, 0, kSomethingRefused, skipped},
      {"same size and CRC-16, other bytes", same_crc, 0, kSomethingRefused, skipped},
      {"other bytes, read-only", one_byte_off, dos::kReadOnly, kSomethingRefused, skipped},
      {"shorter: the member's start", member.substr(0, 18091), 0, kSomethingRefused, skipped},
      {"longer: the member and more", member + "\x1A", 0, kSomethingRefused, skipped},
      {"empty", "", 0, kSomethingRefused, skipped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    dos.add_file("C:\\A.LZH", archive);
    dos.add_file("C:\\GPL-2", c.existing, c.attributes);
    LhaRun run = lha(dos, {"e", "A.LZH"});
    EXPECT_EQ(run.status, c.status);
    // The whole console text is compared, so a second message would fail the test too.
    EXPECT_EQ(dos.console_error_text(), "LHA: " + std::string(c.said) + "\n");
    EXPECT_EQ(dos.file("C:\\GPL-2"), c.existing) << "never replaced";
    EXPECT_EQ(dos.attributes("C:\\GPL-2"), c.attributes);
    EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\A.LZH", "C:\\GPL-2"})) << "no temporary file left";
  }
}

// Two kinds of entry without bytes to compare: a folder in the way is refused like a file with
// other bytes, while an empty file equals an empty member.
TEST(LhaCommand, ExistingFolderOrEmptyFileOfAMemberName) {
  {
    dos::MemoryDos dos;
    dos.add_file("C:\\A.LZH", lzh_fixture("lha213/lh5.lzh"));
    dos.add_directory("C:\\GPL-2");
    EXPECT_EQ(lha(dos, {"e", "A.LZH"}).status, kSomethingRefused);
    EXPECT_EQ(dos.console_error_text(), "LHA: GPL-2: already exists, skipped\n");
  }
  {
    // A member of no bytes and an empty file of its name are the same.
    dos::MemoryDos dos;
    dos.add_file("C:\\A.LZH", lzh_fixture("lengths/lh1-0.lzh"));
    dos.add_file("C:\\0.bin", "");
    EXPECT_EQ(lha(dos, {"e", "A.LZH"}).status, kAllDone);
    EXPECT_EQ(dos.console_error_text(), "LHA: 0.bin: already there with the same bytes, kept\n");
  }
}

TEST(LhaCommand, HostileNamesWriteNothingOutsideTheDestination) {
  // Nine names, of which two are written: \ROOT.TXT and /etc/HOST.TXT lose their folders and keep
  // a harmless last part. The other seven are refused, for a ".." part, a drive letter, a control
  // character or a wildcard.
  const char* const hostile[] = {"\\ROOT.TXT", "..\\UP.TXT", "SUB\\..\\..\\UP2.TXT", "C:\\DOS\\DRIVE.TXT",
                                 "D:X.TXT", "..", "ESC\x1B.TXT", "A*B.TXT", "/etc/HOST.TXT"};
  std::string archive;
  for (const char* name : hostile) archive += level0_member(name, "bad");
  // An ordinary member comes last, to show that the refusals before it do not stop the extraction.
  // Its folder is dropped as well, so it comes out as OK.TXT.
  archive += level0_member("SAFE\\OK.TXT", "good");
  archive.push_back('\0');
  dos::MemoryDos dos;
  dos.add_directory("C:\\WORK\\OUT");
  dos.add_file("C:\\WORK\\H.LZH", archive);
  // The destination lies one level below the current folder. A name that climbed out of it, such
  // as ..\UP.TXT, would land in C:\WORK and show up in the listing compared below.
  dos.set_current("C:\\WORK");
  LhaRun run = lha(dos, {"e", "H.LZH", "OUT\\"});
  EXPECT_EQ(run.status, kSomethingRefused);
  // An absolute path leads nowhere else once its folders are dropped: its
  // last part is written into the destination like any other.
  EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\WORK\\", "C:\\WORK\\H.LZH", "C:\\WORK\\OUT\\",
                                                     "C:\\WORK\\OUT\\HOST.TXT", "C:\\WORK\\OUT\\OK.TXT",
                                                     "C:\\WORK\\OUT\\ROOT.TXT"}));
  EXPECT_EQ(dos.file("C:\\WORK\\OUT\\OK.TXT"), "good");
  // The list goes by the same rules as the extraction and shows the names as they would be
  // written. Even with three names printed, the status tells that others were left out.
  LhaRun list = lha(dos, {"l", "-n1", "H.LZH", "*.*"});
  EXPECT_EQ(list.output, "ROOT.TXT\r\nHOST.TXT\r\nOK.TXT\r\n") << "refused names stay out of the list";
  EXPECT_EQ(list.status, kSomethingRefused);
}

// Damage shows only while a member is unpacked or at its end, when output may already exist. None
// of it may stay under the member's name or a temporary one.
TEST(LhaCommand, DamagedMemberLeavesNoFile) {
  std::string good = lzh_fixture("lha213/lh5.lzh");
  std::string bad_crc = good;
  // Flips one bit inside the first member's 7,036 bytes and leaves the archive's length alone.
  bad_crc[500] = static_cast<char>(bad_crc[500] ^ 0x04);
  struct Case {
    const char* guards;
    std::string archive;
  };
  const Case cases[] = {
      {"truncated data", lzh_fixture("regression/truncated.lzh")},
      {"CRC error", bad_crc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    dos.add_file("C:\\IN\\A.LZH", c.archive);
    dos.add_directory("C:\\OUT");
    // A damaged member counts as unusable input, a graver status than the one for a name refused
    // or a file skipped.
    EXPECT_EQ(lha(dos, {"e", "C:\\IN\\A.LZH", "C:\\OUT\\"}).status, kInputUnusable);
    EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\IN\\", "C:\\IN\\A.LZH", "C:\\OUT\\"}));
    EXPECT_NE(dos.console_error_text().find("no file written"), std::string::npos) << dos.console_error_text();
  }
}

// The times the fixture README lists for each member, read with TZ=UTC.
TEST(LhaCommand, ExtractedFilesKeepTheMembersTime) {
  const char* zone = std::getenv("TZ");
  // A DOS stamp holds local time without a zone, so the Unix times expected below come out only
  // where local time is UTC.
  if (zone == nullptr || std::string_view(zone) != "UTC") GTEST_SKIP() << "needs TZ=UTC, as ctest sets it";
  struct TimeCase {
    const char* archive;
    const char* file;
    int64_t mtime;
    const char* guards;
  };
  // The rows cover both kinds of stored time. A DOS stamp counts seconds in twos, so the odd
  // 1300472873 can come back only from a header that keeps Unix time.
  const TimeCase cases[] = {
      {"lha213/lh5.lzh", "GPL-2", 1262304000, "level 1, 2010-01-01 00:00:00 DOS local"},
      {"explzh_723/h0_lh5.lzh", "gpl-2", 1262307600, "level 0, 2010-01-01 01:00:00 DOS local"},
      {"explzh_723/h1_subdir.lzh", "hello.txt", 1262307600, "a member after two directory members"},
      {"lengths/lh1-0.lzh", "0.bin", 1309719934, "an empty member, 2011-07-03 19:05:34"},
      {"lha_unix114i/h2_lh5.lzh", "gpl-2", 1262304000, "level 2, Unix time"},
      {"libarchive/filename_cp932.lzh", "\x95\x5C.txt", 1300472892, "level 2, 2011-03-18 18:28:12 UTC"},
      {"libarchive/filename_cp932.lzh", "\x8A\xBF\x8E\x9A.txt", 1300472873, "an odd second of a Unix time"},
      {"regression/multiple.lzh", "file4.txt", 946684800, "the last of five members, 2000-01-01"},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    dos.add_file("C:\\IN.LZH", lzh_fixture(c.archive));
    dos.add_directory("C:\\OUT");
    EXPECT_EQ(lha(dos, {"e", "C:\\IN.LZH", "C:\\OUT\\"}).status, kAllDone) << dos.console_error_text();
    std::vector<dos::FoundEntry> found = dos.find(std::string("C:\\OUT\\") + c.file, 0);
    ASSERT_EQ(found.size(), 1u) << dos.console_error_text();
    EXPECT_EQ(found[0].mtime, c.mtime);
    EXPECT_EQ(dos.console_error_text().find("time stamp"), std::string::npos) << dos.console_error_text();
  }
}

TEST(LhaCommand, MacintoshMemberKeepsItsWrapper) {
  // A member made on a Macintosh (OS 'm') whose data starts like MacBinary;
  // hdrcut takes the wrapper off later, so extraction must not.
  std::string data(128, '\0');
  // In a MacBinary header of 128 bytes, byte 1 is the length of the file name that starts at byte
  // 2; "POSTING.T" has 9 characters.
  data[1] = 9;
  data.replace(2, 9, "POSTING.T");
  data[83] = 5;
  data += "hello";
  // Stored without packing (-lh0-), so the packed and the plain size are both the 133 bytes of
  // `data`: 128 of the wrapper and 5 of "hello".
  std::string header = *level1_header({"POSTING.TXT", "-lh0-", static_cast<uint32_t>(data.size()),
                                       static_cast<uint32_t>(data.size()), 0x3C210000, crc16(data)});
  // In a level 1 header the name starts at byte 22 and a CRC of two bytes follows it, so the OS
  // byte is at 24 plus the name's length, which is 11 for POSTING.TXT.
  header[24 + 11] = 'm';
  unsigned sum = 0;
  // The header's checksum is the low byte of the sum of the bytes from offset 2 on. The changed OS
  // byte makes the old one wrong, so it is summed anew and put into byte 1.
  for (size_t i = 2; i < header.size(); ++i) sum += static_cast<unsigned char>(header[i]);
  header[1] = static_cast<char>(sum);
  dos::MemoryDos dos;
  dos.add_file("C:\\MAC.LZH", header + data + std::string(1, '\0'));
  EXPECT_EQ(lha(dos, {"e", "MAC.LZH"}).status, kAllDone) << dos.console_error_text();
  // All 133 bytes come out, the wrapper included.
  EXPECT_EQ(dos.file("C:\\POSTING.TXT"), data);
}

TEST(LhaCommand, ListPrintsMatchingNamesOnly) {
  struct Case {
    std::vector<std::string> patterns;
    const char* output;
  };
  // Patterns match without regard to case, but names print as stored and in archive order:
  // FILE4.TXT given before FILE1.* still lists file1.txt first. A pattern without an extension
  // does not match a name that has one, and a list with no match is still a success.
  const Case cases[] = {
      {{"*.TXT"}, "file1.txt\r\nfile2-1.txt\r\nfile2-2.txt\r\nfile3.txt\r\nfile4.txt\r\n"},
      {{"file2-?.txt"}, "file2-1.txt\r\nfile2-2.txt\r\n"},
      {{"FILE3.TXT"}, "file3.txt\r\n"},
      {{"FILE4.TXT", "FILE1.*"}, "file1.txt\r\nfile4.txt\r\n"},
      {{"*.BIN"}, ""},
      {{"FILE1"}, ""},
  };
  dos::MemoryDos dos;
  dos.add_file("C:\\M.LZH", lzh_fixture("regression/multiple.lzh"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patterns[0]);
    std::vector<std::string> args = {"l", "-n1", "M.LZH"};
    args.insert(args.end(), c.patterns.begin(), c.patterns.end());
    LhaRun run = lha(dos, args);
    EXPECT_EQ(run.status, kAllDone);
    EXPECT_EQ(run.output, c.output);
  }
  dos.add_file("C:\\S.LZH", lzh_fixture("lha213/subdir.lzh"));
  // The switch is in upper case here and must work like -n1.
  EXPECT_EQ(lha(dos, {"l", "-N1", "S.LZH", "*.TXT"}).output, "HELLO.TXT\r\n") << "no directory, stored case";
}

// Covers errors found while parsing, in the count of names, and only when a file is opened; each
// gives the same status. The last row is the one success.
TEST(LhaCommand, CommandLineErrors) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* guards;
  };
  const Case cases[] = {
      {{}, kInputUnusable, "nothing at all"},
      {{"x", "A.LZH"}, kInputUnusable, "unknown command"},
      {{"a", "A.LZH"}, kInputUnusable, "a without a file"},
      {{"e", "-q", "A.LZH"}, kInputUnusable, "unknown switch"},
      {{"e", "A.LZH", "OUT\\", "MORE"}, kInputUnusable, "e with too many names"},
      {{"e", "NONE.LZH"}, kInputUnusable, "missing archive"},
      {{"a", "A.LZH", "NONE.TXT"}, kInputUnusable, "missing file"},
      {{"e", "--2", "-DASH.LZH"}, kAllDone, "--2 lets a name begin with '-'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    dos::MemoryDos dos;
    // A name that would be taken for an unknown switch without --2 before it.
    dos.add_file("C:\\-DASH.LZH", lzh_fixture("lha213/subdir.lzh"));
    EXPECT_EQ(lha(dos, c.arguments).status, c.status) << dos.console_error_text();
    if (c.status != kAllDone) {
      // No failure may be silent: either a message or the usage text must have been printed.
      EXPECT_FALSE(dos.console_error_text().empty());
    }
    // Two of the failing rows ask to add to A.LZH; neither may leave an empty or partial archive
    // behind.
    EXPECT_FALSE(dos.exists("C:\\A.LZH"));
  }
}

}  // namespace
}  // namespace lzh
