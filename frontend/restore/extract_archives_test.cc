/*
 * Runs extract_archives and check_restored_files against an in-memory DOS in which scripts stand
 * in for LHA.EXE and hdrcut. A test puts files on the drives, fills run.lists and run.settings,
 * makes the call, and then compares commands, remaining files, console text, log and error_seen.
 * The scripts have to be set before the call, because they change the files between the directory
 * listings taken before and after an extraction. Two kinds of failure are kept apart: one marks
 * the run with two bels and lets the loop go on, the other throws StopRun with a single bel.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/format_text.h"
#include "dos/dos_rules.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_test_support.h"
#include "frontend/restore/restore_test_texts.h"
#include "frontend/run/stop_run.h"

namespace frontend {
namespace {

using common::format_text;
using testing::RestoreHarness;

// LHA.EXE's stand-in for "LHA e [--2] ARCHIVE [DEST\]": writes `members`
// into the destination (or the current directory), passing over a member
// whose name a file already holds, as LHA.EXE does, and answers `status`.
void script_extraction(RestoreHarness& h, std::vector<std::string> members, int status = 0) {
  h.dos.on_program("LHA", [members, status](dos::MemoryDos& dos, std::string_view text) {
    std::vector<dos::TailWord> words = dos::split_command_tail(text);
    size_t at = 2;
    if (words.size() > at && words[at].text == "--2") ++at;
    std::string dest = words.size() > at + 1 ? words[at + 1].text : "";
    for (const std::string& member : members) {
      if (dos.attributes(dest + member)) continue;
      dos.add_file(dest + member, "member " + member);
    }
    // Given back after the members are written, so a script with status 1 or 2 still leaves new
    // files behind; the failed extraction test needs them.
    return status;
  });
}

struct ExtractCase {
  const char* guards;
  std::vector<std::string> archives;  // lzh_list
  std::string zuvdir;
  bool options_ended;
  // Empty turns stripping off, and the drive and cd commands with it; otherwise an extension
  // without its dot, matched in either letter case.
  std::string hdrcutary;
  std::vector<std::string> members;
  // In the order issued and compared byte for byte, so the blank that ends an LHA command belongs
  // to the text.
  std::vector<std::string> commands;
  // Used twice: the archives are created at these paths before the call and must be gone after it.
  // A path that differs from zuvdir joined with the archive name would leave that archive missing
  // and not unpacked.
  std::vector<std::string> deleted;
};

const ExtractCase kExtractCases[] = {
    {"with a restore directory: archive and destination there",
     {"FOO.LZH"}, "D:\\IN", 0, "", {"A.TXT"}, {"LHA e D:\\IN\\FOO.LZH D:\\IN\\ "}, {"D:\\IN\\FOO.LZH"}},
    {"without one: the archive name and one blank",
     {"FOO.LZH"}, "", 0, "", {"A.TXT"}, {"LHA e FOO.LZH "}, {"FOO.LZH"}},
    {"after -- every extraction gets --2",
     {"A.LZH", "B.LZH"}, "", 1, "", {}, {"LHA e --2 A.LZH ", "LHA e --2 B.LZH "}, {"A.LZH", "B.LZH"}},
    {"header stripping without a restore directory: no moves, one hdrcut per unpacked file",
     {"FOO.LZH"}, "", 0, "BIN", {"A.BIN", "B.TXT", "C.bin"},
     {"LHA e FOO.LZH ", "hdrcut A.BIN", "hdrcut C.bin"}, {"FOO.LZH"}},
    {"header stripping in the restore directory: drive, cd, then hdrcut",
     {"FOO.LZH"}, "D:\\IN", 0, "BIN", {"A.BIN"},
     {"LHA e D:\\IN\\FOO.LZH D:\\IN\\ ", "D:", "cd D:\\IN", "hdrcut A.BIN"}, {"D:\\IN\\FOO.LZH"}},
    {"a restore directory with a blank: quoted paths, cd takes the rest of its line",
     {"FOO.LZH"}, "D:\\MY IN", 0, "BIN", {"A.BIN"},
     {"LHA e \"D:\\MY IN\\FOO.LZH\" \"D:\\MY IN\\\" ", "D:", "cd D:\\MY IN", "hdrcut A.BIN"},
     {"D:\\MY IN\\FOO.LZH"}},
    {"a bare drive as restore directory: cd names only the drive",
     {"FOO.LZH"}, "D:", 0, "BIN", {},
     {"LHA e D:\\FOO.LZH D:\\ ", "D:", "cd D:"}, {"D:\\FOO.LZH"}},
    {"names with blanks and a leading dash stay one name each",
     {"-A.LZH"}, "", 0, "BIN", {"X MEMO.BIN", "-P.BIN"},
     {"LHA e .\\-A.LZH ", "hdrcut .\\-P.BIN", "hdrcut \"X MEMO.BIN\""}, {"-A.LZH"}},
};

TEST(ExtractArchives, CommandsAndDeletions) {
  for (const ExtractCase& c : kExtractCases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.dos.add_drive('D');
    h.dos.add_directory("D:\\IN");
    h.dos.add_directory("D:\\MY IN");
    script_extraction(h, c.members);
    h.record("HDRCUT");
    for (const std::string& path : c.deleted) h.dos.add_file(path, "archive");
    h.run.lists.lzh_list = c.archives;
    h.run.settings.zuvdir = c.zuvdir;
    h.run.settings.hdrcutary = c.hdrcutary;
    h.run.options_ended = c.options_ended;
    extract_archives(h.run);
    EXPECT_EQ(h.dos.commands(), c.commands);
    for (const std::string& path : c.deleted) EXPECT_FALSE(h.dos.exists(path)) << path;
    EXPECT_FALSE(h.run.error_seen);
    EXPECT_EQ(h.dos.console_error_text(), "");
  }
}

// The deletion is logged between the extraction and the drive change, which pins the order that
// keeps a relative archive path valid. The prefixes appear in the command texts, while the scripts
// are still found under the plain program names.
TEST(ExtractArchives, LogLinesAndHdrcutRunsInTheRestoreDirectory) {
  RestoreHarness h;
  h.dos.add_drive('D');
  h.dos.add_file("D:\\IN\\FOO.LZH", "archive");
  script_extraction(h, {"PIC.BIN"});
  std::string hdrcut_dir;
  // hdrcut is given the bare name PIC.BIN, so the directory that is current while it runs decides
  // which file it strips.
  h.dos.on_program("HDRCUT", [&hdrcut_dir](dos::MemoryDos& dos, std::string_view) {
    hdrcut_dir = dos.current_directory().value_or("?");
    return 0;
  });
  h.run.lists.lzh_list = {"FOO.LZH"};
  h.run.settings.zuvdir = "D:\\IN";
  h.run.settings.hdrcutary = "BIN";
  h.run.settings.lha_prefix = "C:\\BIN\\";
  h.run.settings.hdrcut_prefix = "C:\\BIN\\";
  extract_archives(h.run);
  EXPECT_EQ(hdrcut_dir, "D:\\IN");
  EXPECT_EQ(h.dos.current_directory(), "D:\\IN");  // no move back
  EXPECT_EQ(h.log(),
            format_text(want::kIssuedNoBlank, {"C:\\BIN\\LHA e D:\\IN\\FOO.LZH D:\\IN\\ "}) +
                format_text(want::kDeleted, {"D:\\IN\\FOO.LZH"}) +
                format_text(want::kIssued, {"D:"}) + format_text(want::kIssued, {"cd D:\\IN"}) +
                format_text(want::kIssued, {"C:\\BIN\\hdrcut PIC.BIN"}));
}

// PIC.BIN is in the listings before and after, so the binary search drops it although a member has
// the same name. MEMO.BIN guards the comparison of whole names: it must not be taken for the new
// "X MEMO.BIN".
TEST(ExtractArchives, OnlyFilesTheExtractionWroteAreStripped) {
  // The user's PIC.BIN and MEMO.BIN are there before; LHA.EXE passes over
  // its PIC.BIN member and writes "X MEMO.BIN" and NEW.BIN.
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\FOO.LZH", "archive");
  h.dos.add_file("C:\\WORK\\PIC.BIN", "the user's picture");
  h.dos.add_file("C:\\WORK\\MEMO.BIN", "the user's memo");
  script_extraction(h, {"PIC.BIN", "X MEMO.BIN", "NEW.BIN"});
  std::vector<std::string> stripped;
  h.dos.on_program("HDRCUT", [&stripped](dos::MemoryDos&, std::string_view text) {
    // Word 1 is the file name; the quoted "X MEMO.BIN" arrives as one word without its quotes.
    stripped.push_back(dos::split_command_tail(text).at(1).text);
    return 0;
  });
  h.run.lists.lzh_list = {"FOO.LZH"};
  h.run.settings.hdrcutary = "BIN";
  extract_archives(h.run);
  EXPECT_EQ(stripped, (std::vector<std::string>{"NEW.BIN", "X MEMO.BIN"}));
}

TEST(ExtractArchives, RelativeRestoreDirectoryIsTakenFromWhereTheRunMoved) {
  RestoreHarness h;
  h.dos.add_directory("C:\\WORK\\IN");
  h.dos.add_file("C:\\WORK\\IN\\A.LZH", "archive");
  h.dos.add_file("C:\\WORK\\IN\\B.LZH", "archive");
  script_extraction(h, {});
  h.record("HDRCUT");
  h.run.lists.lzh_list = {"A.LZH", "B.LZH"};
  h.run.settings.zuvdir = "IN";
  // Stripping is what brings about the move: with this empty there would be no cd, and B.LZH would
  // be found and unpacked as well. The move comes even though the script writes no members.
  h.run.settings.hdrcutary = "BIN";
  extract_archives(h.run);
  // A goes before the move into IN; from there on "IN\B.LZH" means
  // C:\WORK\IN\IN\B.LZH, which is not there: B stays, and the run says so.
  EXPECT_FALSE(h.dos.exists("C:\\WORK\\IN\\A.LZH"));
  EXPECT_TRUE(h.dos.exists("C:\\WORK\\IN\\B.LZH"));
  EXPECT_EQ(h.dos.current_directory(), "C:\\WORK\\IN");
  std::string log = h.log();
  EXPECT_NE(log.find(format_text(want::kDeleted, {"IN\\A.LZH"})), std::string::npos);
  EXPECT_NE(log.find(format_text(want::kNotExtracted, {"IN\\B.LZH"})), std::string::npos);
  EXPECT_TRUE(h.run.error_seen);
}

// The main name has ten characters; cut to the eight of a DOS name, LONGNAME12.LZH would become
// LONGNAME.LZH, and the deletion would hit the user's file.
TEST(ExtractArchives, ALongMainNameIsKeptWholeNeverCutToAnotherFile) {
  RestoreHarness h;
  script_extraction(h, {});
  h.dos.add_file("C:\\WORK\\LONGNAME12.LZH", "archive");
  h.dos.add_file("C:\\WORK\\LONGNAME.LZH", "the user's own file");
  h.run.lists.lzh_list = {"LONGNAME12.LZH"};
  extract_archives(h.run);
  EXPECT_FALSE(h.dos.exists("C:\\WORK\\LONGNAME12.LZH"));
  EXPECT_EQ(h.dos.file("C:\\WORK\\LONGNAME.LZH"), "the user's own file");
  EXPECT_FALSE(h.run.error_seen);
}

// The status decides about the deletion and the message, not about stripping: A.BIN was written
// before LHA failed, so hdrcut still runs on it, after the failure has been logged.
TEST(ExtractArchives, FailedExtractionKeepsTheArchiveAndMarksTheRun) {
  const int statuses[] = {1, 2};
  for (int status : statuses) {
    SCOPED_TRACE(status);
    RestoreHarness h;
    h.dos.add_file("C:\\WORK\\FOO.LZH", "archive");
    script_extraction(h, {"A.BIN"}, status);
    h.record("HDRCUT");
    h.run.lists.lzh_list = {"FOO.LZH"};
    h.run.settings.hdrcutary = "BIN";
    extract_archives(h.run);
    EXPECT_EQ(h.dos.file("C:\\WORK\\FOO.LZH"), "archive");
    std::string message = format_text(want::kExtractFailed, {"FOO.LZH", status, "FOO.LZH"});
    EXPECT_EQ(h.dos.console_error_text(), "\a\a" + message);
    EXPECT_EQ(h.log(), format_text(want::kIssuedNoBlank, {"LHA e FOO.LZH "}) + message +
                           format_text(want::kIssued, {"hdrcut A.BIN"}));
    EXPECT_TRUE(h.run.error_seen);
  }
}

// A.LZH does not exist and C.LZH is a directory; neither is a file, so both are reported and
// skipped. B.LZH between them shows that the loop goes on after a skip, and the log keeps the
// three in list order.
TEST(ExtractArchives, MissingArchiveIsNeitherUnpackedNorDeleted) {
  RestoreHarness h;
  script_extraction(h, {});
  h.dos.add_file("C:\\WORK\\B.LZH", "archive");
  h.dos.add_directory("C:\\WORK\\C.LZH");
  h.run.lists.lzh_list = {"A.LZH", "B.LZH", "C.LZH"};
  extract_archives(h.run);
  std::string a = format_text(want::kNotExtracted, {"A.LZH"});
  std::string c = format_text(want::kNotExtracted, {"C.LZH"});
  EXPECT_EQ(h.dos.console_error_text(), "\a\a" + a + "\a\a" + c);
  EXPECT_EQ(h.log(), a + format_text(want::kIssuedNoBlank, {"LHA e B.LZH "}) +
                         format_text(want::kDeleted, {"B.LZH"}) + c);
  EXPECT_EQ(h.dos.commands(), (std::vector<std::string>{"LHA e B.LZH "}));
  EXPECT_TRUE(h.dos.exists("C:\\WORK\\C.LZH\\"));
  EXPECT_TRUE(h.run.error_seen);
}

TEST(ExtractArchives, NoInterpreterForExtractionGives05AndKeepsTheArchive) {
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\A.LZH", "archive");
  // A status of -1 stands for a program that could not be started. extract_archives leaves -1 out
  // of its own failure message, so the 05 message is the single report.
  h.dos.on_program("LHA", [](dos::MemoryDos&, std::string_view) { return -1; });
  h.run.lists.lzh_list = {"A.LZH"};
  extract_archives(h.run);
  const std::string& console = h.dos.console_error_text();
  // rfind with position 0 tests for a prefix only; the reason after ": " is left open. The log, in
  // contrast, is compared whole.
  EXPECT_EQ(console.rfind(std::string("\a\a") + want::kMsg05 + ": ", 0), 0u) << console;
  EXPECT_EQ(h.log(), format_text(want::kMsg05Log, {"LHA e A.LZH "}));
  EXPECT_TRUE(h.dos.exists("C:\\WORK\\A.LZH"));
  EXPECT_TRUE(h.run.error_seen);
}

TEST(ExtractArchives, FailedHeaderStripMarksTheRun) {
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\FOO.LZH", "archive");
  script_extraction(h, {"A.BIN", "B.BIN"});
  h.dos.on_program("HDRCUT", [](dos::MemoryDos&, std::string_view text) {
    // A.BIN sorts first and fails with 3, so the run on B.BIN proves that a failed strip does not
    // end the loop.
    return text.find("A.BIN") != std::string_view::npos ? 3 : 0;
  });
  h.run.lists.lzh_list = {"FOO.LZH"};
  h.run.settings.hdrcutary = "BIN";
  extract_archives(h.run);
  std::string message = format_text(want::kStripFailed, {"A.BIN", 3});
  EXPECT_EQ(h.dos.console_error_text(), "\a\a" + message);
  EXPECT_EQ(h.dos.commands().back(), "hdrcut B.BIN") << "the other files are still stripped";
  EXPECT_TRUE(h.run.error_seen);
}

struct StopCase {
  const char* guards;
  const char* failing_word;  // program whose start fails
  const char* message;
  // Counts the command that failed to start too: LHA and D: make 2; LHA, D:, cd and hdrcut make 4.
  size_t commands_run;
};

TEST(ExtractArchives, StopsOfTheHandOffHaveOneBel) {
  const StopCase cases[] = {
      {"the drive change cannot start", "D:", want::kMsg08a, 2},
      {"hdrcut cannot start", "HDRCUT", want::kMsg09, 4},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.dos.add_drive('D');
    h.dos.add_file("D:\\IN\\FOO.LZH", "archive");
    // As a std::string, so that the comparison below looks at the text and not at the addresses of
    // two literals.
    const std::string failing = c.failing_word;
    script_extraction(h, {"A.BIN"});
    if (failing == "D:") {
      // hdrcut would succeed here, so the stop can come only from the drive change.
      h.dos.on_program("HDRCUT", [](dos::MemoryDos&, std::string_view) { return 0; });
      // The interpreter goes away once the extraction is done.
      h.dos.on_program("LHA", [](dos::MemoryDos& dos, std::string_view) {
        dos.add_file("D:\\IN\\A.BIN", "member");
        dos.remove_interpreter();
        return 0;
      });
    } else {
      h.dos.on_program("HDRCUT", [](dos::MemoryDos&, std::string_view) { return -1; });
    }
    h.run.lists.lzh_list = {"FOO.LZH"};
    h.run.settings.zuvdir = "D:\\IN";
    h.run.settings.hdrcutary = "BIN";
    EXPECT_THROW(extract_archives(h.run), StopRun);
    EXPECT_EQ(h.dos.commands().size(), c.commands_run);
    std::string console = h.dos.console_error_text();
    EXPECT_EQ(console.rfind(std::string("\a") + c.message + ": ", 0), 0u) << console;
    EXPECT_EQ(testing::count_bels(console), 1u);
    std::string log = h.log();
    // The log must end with the bare message and its newline, without the reason the console
    // shows. For a message of n characters the tail starts at size - n - 1; a shorter log would
    // wrap that position and make substr throw.
    EXPECT_EQ(log.substr(log.size() - std::string(c.message).size() - 1), std::string(c.message) + "\n");
  }
}

TEST(ExtractArchives, DirectoryChangeThatCannotStartGives08b) {
  // A restore directory without a drive: the drive command is the empty
  // text, run and logged all the same; the interpreter goes after it.
  RestoreHarness h;
  h.dos.add_directory("C:\\WORK\\IN");
  h.dos.add_file("C:\\WORK\\IN\\FOO.LZH", "archive");
  script_extraction(h, {});
  // The empty drive command itself succeeds and takes the interpreter away afterwards, so cd is
  // the first command that cannot start.
  h.dos.on_program("", [](dos::MemoryDos& dos, std::string_view) {
    dos.remove_interpreter();
    return 0;
  });
  h.run.lists.lzh_list = {"FOO.LZH"};
  h.run.settings.zuvdir = "IN";
  h.run.settings.hdrcutary = "BIN";
  EXPECT_THROW(extract_archives(h.run), StopRun);
  EXPECT_EQ(h.dos.commands(), (std::vector<std::string>{"LHA e IN\\FOO.LZH IN\\ ", "", "cd IN"}));
  const std::string& console = h.dos.console_error_text();
  EXPECT_EQ(console.rfind(std::string("\a") + want::kMsg08b + ": ", 0), 0u) << console;
  EXPECT_EQ(testing::count_bels(console), 1u);
  // The cd command has no issued line: it was tried, as commands() shows, but only its 08b message
  // is logged.
  EXPECT_EQ(h.log(), format_text(want::kIssuedNoBlank, {"LHA e IN\\FOO.LZH IN\\ "}) +
                         format_text(want::kDeleted, {"IN\\FOO.LZH"}) +
                         format_text(want::kIssued, {""}) + want::kMsg08b + "\n");
  EXPECT_EQ(h.dos.current_directory(), "C:\\WORK");
}

TEST(CheckRestoredFiles, ATextThatMadeNoFileMarksTheRun) {
  RestoreHarness h;
  h.dos.add_drive('D');
  h.dos.add_file("D:\\IN\\GOOD.TXT", "restored");
  h.dos.add_directory("D:\\IN\\DIR.TXT");
  h.run.settings.zuvdir = "D:\\IN";
  // Each pair is the input file and the restored name. DIR.TXT exists but is a directory, which
  // does not count as restored; MEMO.TXT is missing altogether. The reports keep the order of this
  // list, and reported_by_ish is left unset, so it holds neither back.
  h.run.lists.expected_files = {{"MAIL.TXT", "DIR.TXT"}, {"MAIL.TXT", "GOOD.TXT"}, {"LOG.TXT", "MEMO.TXT"}};
  check_restored_files(h.run);
  std::string dir = format_text(want::kNotRestored, {"MAIL.TXT", "DIR.TXT"});
  std::string memo = format_text(want::kNotRestored, {"LOG.TXT", "MEMO.TXT"});
  EXPECT_EQ(h.dos.console_error_text(), "\a\a" + dir + "\a\a" + memo);
  EXPECT_EQ(h.log(), dir + memo);
  EXPECT_TRUE(h.run.error_seen);
}

}  // namespace
}  // namespace frontend
