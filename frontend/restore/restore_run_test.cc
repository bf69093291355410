// Whole restoring runs over the steps of this folder, with ISH.COM and
// LHA.EXE played by scripted effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/format_text.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_test_support.h"
#include "frontend/restore/restore_test_texts.h"

namespace frontend {
namespace {

using common::format_text;
using testing::dos_header;
using testing::ish_text;
using testing::mac_header;
using testing::RestoreHarness;

// The restoring part of the run sequence.
void restore_run(RunState& run, const std::vector<std::string>& names) {
  // The scan fills the lists in the order the texts stand in the inputs; settling sorts them and
  // drops repeats before a command or message is made from them. So a log holding C.DOC, A.LZH and
  // B.TXT is reported below as A, B, C.
  scan_inputs(run, names);
  settle_restore_lists(run);
  if (run.restore_mode) {
    restore_ish_texts(run);
    check_restored_files(run);
  }
  // The scan sets has_lzh for an archive filed for restoring, not for one that clashes, so a run
  // whose archives all exist already goes on to its clash report without starting LHA.
  if (run.has_lzh) extract_archives(run);
  if (run.restore_mode && !run.lists.clash_list.empty()) report_clashes(run);
}

// ISH.COM restores FOO.LZH into the directory before " /@ ".
void restoring_ish(RestoreHarness& h, const std::string& restored) {
  h.dos.on_program("ISH", [restored](dos::MemoryDos& dos, std::string_view text) {
    std::string command(text);
    // Searching from the right makes the directory the word before " /@ ": "ISH MAIL.TXT /r/m/o
    // D:\IN /@ > BA000000" gives "D:\IN". A command without a directory would give "/r/m/o", so a
    // test using this effect must set zuvdir.
    size_t end = command.rfind(" /@ ");
    // Starting at end - 1 passes over the blank that opens " /@ " itself; from end, the search
    // would stop there and cut out no directory.
    size_t start = command.rfind(' ', end - 1);
    std::string dir = command.substr(start + 1, end - start - 1);
    dos.add_file(dir + "\\" + restored, "archive");
    return 0;
  });
}

// LHA.EXE's stand-in for the extraction into D:\IN: one member, PICT.PCT.
void extracting_pict(RestoreHarness& h) {
  // The effect ignores its command text, so the member lands in D:\IN whatever was asked; the
  // target directory is checked by comparing the commands.
  h.dos.on_program("LHA", [](dos::MemoryDos& dos, std::string_view) {
    dos.add_file("D:\\IN\\PICT.PCT", "member");
    return 0;
  });
}

TEST(RestoreRun, MailWithOneArchiveForMsDos) {
  RestoreHarness h;
  h.dos.add_drive('D');
  h.dos.add_directory("D:\\IN");
  h.dos.add_file("C:\\WORK\\MAIL.TXT", "Subject: the tool\r\n\r\n" + ish_text(dos_header("FOO.LZH")));
  h.run.settings.zuvdir = "D:\\IN";
  restoring_ish(h, "FOO.LZH");
  h.record("LHA");
  restore_run(h.run, {"C:\\TOOLS\\ZUV-ISH.EXE", "MAIL.TXT"});
  EXPECT_EQ(h.dos.commands(),
            (std::vector<std::string>{"ISH MAIL.TXT /r/m/o D:\\IN /@ > BA000000", "LHA e D:\\IN\\FOO.LZH D:\\IN\\ "}));
  EXPECT_EQ(h.log(), format_text(want::kIssued, {"ISH MAIL.TXT /r/m/o D:\\IN /@ > BA000000"}) +
                         format_text(want::kIssuedNoBlank, {"LHA e D:\\IN\\FOO.LZH D:\\IN\\ "}) +
                         format_text(want::kDeleted, {"D:\\IN\\FOO.LZH"}));
  // The played ISH made this archive and the played LHA leaves it alone, so its absence shows that
  // the run itself deleted it.
  EXPECT_FALSE(h.dos.exists("D:\\IN\\FOO.LZH"));
  EXPECT_FALSE(h.run.error_seen);
  EXPECT_EQ(h.dos.console_error_text(), "");
}

TEST(RestoreRun, EveryTextClashes) {
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\LOG.TXT", ish_text(dos_header("C.DOC")) + ish_text(dos_header("A.LZH")) +
                                          ish_text(dos_header("B.TXT")));
  for (const char* name : {"A.LZH", "B.TXT", "C.DOC"}) h.dos.add_file(std::string("C:\\WORK\\") + name, "old");
  h.record("ISH");
  h.record("LHA");
  restore_run(h.run, {"ZUV-ISH.EXE", "LOG.TXT"});
  EXPECT_TRUE(h.dos.commands().empty());
  // file_text sets restore_mode before it looks for an existing file, so clashes alone are enough
  // to make this a restoring run.
  EXPECT_TRUE(h.run.restore_mode);
  EXPECT_TRUE(h.run.error_seen);
  std::string a = format_text(want::kMsg23, {"C:\\WORK\\", "A.LZH"});
  std::string b = format_text(want::kMsg23, {"C:\\WORK\\", "B.TXT"});
  std::string c = format_text(want::kMsg23, {"C:\\WORK\\", "C.DOC"});
  // The first clash rings four BELs and the later ones two; the log gets the same lines without
  // them.
  EXPECT_EQ(h.dos.console_error_text(), "\a\a\a\a" + a + "\a\a" + b + "\a\a" + c);
  EXPECT_EQ(h.log(), a + b + c);
}

TEST(RestoreRun, ClashInOneOfTwoInputsRestoresOnlyTheOther) {
  RestoreHarness h;
  // A.TXT lands in both lists, for OLD.TXT as a clash and for NEW.TXT as restorable. A command
  // names a whole input, not one text in it, so A.TXT gets no command at all and NEW.TXT stays
  // unrestored too.
  h.dos.add_file("C:\\WORK\\A.TXT", ish_text(dos_header("OLD.TXT")) + ish_text(dos_header("NEW.TXT")));
  h.dos.add_file("C:\\WORK\\B.TXT", ish_text(dos_header("OTHER.TXT")));
  h.dos.add_file("C:\\WORK\\OLD.TXT", "old");
  h.record("ISH");
  restore_run(h.run, {"ZUV-ISH.EXE", "B.TXT", "A.TXT"});
  EXPECT_EQ(h.dos.commands(), (std::vector<std::string>{"ISH B.TXT /r/m/o /@ > BA000000"}));
  EXPECT_TRUE(h.run.error_seen);
}

TEST(RestoreRun, MacintoshArchiveWithHeaderStripping) {
  RestoreHarness h;
  h.dos.add_drive('D');
  h.dos.add_directory("D:\\IN");
  h.dos.add_file("C:\\WORK\\MAC.TXT", ish_text(mac_header("PICT.LZH")));
  h.run.settings.zuvdir = "D:\\IN";
  h.run.settings.hdrcutary = "PCT";
  // Set by hand: scan_inputs notes the "--" in its own ScanState and does not write this flag.
  h.run.options_ended = true;
  restoring_ish(h, "PICT.LZH");
  extracting_pict(h);
  h.record("HDRCUT");
  restore_run(h.run, {"ZUV-ISH.EXE", "--", "MAC.TXT"});
  // The change to D: and D:\IN has to come before hdrcut, which is given the member's bare name.
  // PICT.PCT is there because the LHA effect made it, and its extension is the one in hdrcutary.
  EXPECT_EQ(h.dos.commands(),
            (std::vector<std::string>{"ISH MAC.TXT /r/m/o D:\\IN /@ > BA000000", "ISH /r/m MAC.TXT/r/ma/o D:\\IN /@ > BA000000",
                                      "LHA e --2 D:\\IN\\PICT.LZH D:\\IN\\ ", "D:", "cd D:\\IN",
                                      "hdrcut PICT.PCT"}));
  EXPECT_FALSE(h.dos.exists("D:\\IN\\PICT.LZH"));
  // The second ISH command is announced on the console with two BELs, yet the message does not
  // mark the run, as the last check confirms.
  EXPECT_EQ(h.dos.console_error_text(),
            "\a\a" + format_text(want::kMsg04Console, {"ISH /r/m MAC.TXT/r/ma/o D:\\IN /@ > BA000000"}));
  EXPECT_FALSE(h.run.error_seen);
}

// Nothing restored, and the log is no file to post either: the run restores
// nothing and is marked.
TEST(RestoreRun, UnsafeNameRestoresNothing) {
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\MAIL.TXT", ish_text(dos_header("..\\X.LZH")));
  h.record("ISH");
  restore_run(h.run, {"ZUV-ISH.EXE", "MAIL.TXT"});
  // No text is filed here, so restore_mode comes from report_unrestorable, which also marks the
  // run; the restoring steps then find empty lists and issue no command.
  EXPECT_TRUE(h.run.restore_mode);
  EXPECT_TRUE(h.run.error_seen);
  EXPECT_TRUE(h.dos.commands().empty());
  EXPECT_NE(h.log().find("MAIL.TXT"), std::string::npos);
}

}  // namespace
}  // namespace frontend
