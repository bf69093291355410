#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/format_text.h"
#include "frontend/restore/ish_header.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_test_support.h"
#include "frontend/restore/restore_test_texts.h"
#include "frontend/run/stop_run.h"

namespace frontend {
namespace {

using testing::RestoreHarness;

// ISH.COM's lines of each text go to a report file made new in the current
// directory: the first free name of the work-file form.
constexpr char kReport[] = "/o /@ > BA000000";
// The restore directory goes between the outcome switch and /@, and the redirection stays last.
constexpr char kReportAt[] = "/o C:\\FILES /@ > BA000000";

// No blank is put between the parts, because the outcome switch follows the options directly: "ISH
// FOO.TXT /r/m" becomes "ISH FOO.TXT /r/m/o /@ > BA000000".
std::string cmd(const std::string& before, const std::string& tail = kReport) { return before + tail; }

// One set of lists and settings with the commands it must give, in order. clash_inputs must be
// ascending, since restore_ish_texts looks names up there by binary search.
struct RestoreCase {
  const char* guards;
  std::vector<RestoreEntry> entries;
  std::vector<std::string> clash_inputs;
  std::string zuvdir;
  std::string ish_prefix;
  std::vector<std::string> commands;
  std::vector<std::string> named = {};  // empty: the entries' files, then the clash inputs
};

// An entry's second value is its system: 1 adds the Macintosh command, which names the whole group
// and not just the Macintosh file. A named file without an entry, such as C.TXT, is still read,
// because it may hold a piece of a posting begun elsewhere.
const RestoreCase kRestoreCases[] = {
    {"default options, no restore directory: the report file last",
     {{"FOO.TXT", 0}}, {}, "", "", {cmd("ISH FOO.TXT /r/m")}},
    {"the restore directory stands after the options",
     {{"FOO.TXT", 0}}, {}, "C:\\FILES", "", {cmd("ISH FOO.TXT /r/m", kReportAt)}},
    {"the tool prefix comes first",
     {{"FOO.TXT", 0}}, {}, "", "C:\\TOOLS\\", {cmd("C:\\TOOLS\\ISH FOO.TXT /r/m")}},
    {"all named files in one command, in the order named, names as given",
     {{"A.TXT", 0}, {"D:\\LOG\\B.TXT", 0}}, {}, "", "", {cmd("ISH D:\\LOG\\B.TXT C.TXT A.TXT /r/m")},
     {"D:\\LOG\\B.TXT", "C.TXT", "A.TXT"}},
    {"an input that also holds a clashing text is passed over",
     {{"A.TXT", 0}, {"B.TXT", 0}}, {"A.TXT"}, "", "", {cmd("ISH B.TXT /r/m")}},
    {"a single input is restored although it holds a clashing text",
     {{"A.TXT", 0}}, {"A.TXT"}, "", "", {cmd("ISH A.TXT /r/m")}},
    {"every text clashed: no command", {}, {"A.TXT"}, "", "", {}},
    {"a Macintosh text gives the plain command and then the second one",
     {{"FOO.TXT", 1}}, {}, "", "", {cmd("ISH FOO.TXT /r/m"), cmd("ISH /r/m FOO.TXT/r/ma")}},
    {"the second command names every file, the last with the switches",
     {{"A.TXT", 0}, {"B.TXT", 1}}, {}, "", "", {cmd("ISH A.TXT B.TXT /r/m"), cmd("ISH /r/m A.TXT B.TXT/r/ma")}},
    {"the second command has the restore directory too",
     {{"FOO.TXT", 1}}, {}, "C:\\FILES", "",
     {cmd("ISH FOO.TXT /r/m", kReportAt), cmd("ISH /r/m FOO.TXT/r/ma", kReportAt)}},
    {"a restore directory with a blank is quoted in both commands",
     {{"FOO.TXT", 1}}, {}, "C:\\MY FILES", "",
     {cmd("ISH FOO.TXT /r/m", "/o \"C:\\MY FILES\" /@ > BA000000"),
      cmd("ISH /r/m FOO.TXT/r/ma", "/o \"C:\\MY FILES\" /@ > BA000000")}},
    {"a host name with a blank is quoted in both commands",
     {{"MY MAIL.TXT", 1}}, {}, "", "",
     {cmd("ISH \"MY MAIL.TXT\" /r/m"), cmd("ISH /r/m \"MY MAIL.TXT\"/r/ma")}},
    {"a host name with a redirection character is quoted, so it redirects nothing",
     {{"A>B.TXT", 0}}, {}, "", "", {cmd("ISH \"A>B.TXT\" /r/m")}},
};

// Gives the files named on the command line. Deriving them from the entries and clash inputs keeps
// most cases short; a case sets `named` itself when order or an extra file matters.
std::vector<std::string> named_files(const RestoreCase& c) {
  if (!c.named.empty()) return c.named;
  std::vector<std::string> named;
  for (const RestoreEntry& e : c.entries) named.push_back(e.input_name);
  // A file can hold both a restorable and a clashing text. Adding it twice would make the expected
  // "ISH A.TXT" into "ISH A.TXT A.TXT".
  for (const std::string& name : c.clash_inputs)
    if (std::find(named.begin(), named.end(), name) == named.end()) named.push_back(name);
  return named;
}

// The names are turned into command words before any command is composed, so one bad name stops
// the run with nothing issued.
TEST(RestoreIshTexts, NameWithADoubleQuoteIsRefused) {
  RestoreHarness h;
  h.record("ISH");
  h.run.lists.restore_list = {{"A\"B.TXT", 0}};
  h.run.lists.named_files = {"A\"B.TXT"};
  EXPECT_THROW(restore_ish_texts(h.run), StopRun);
  EXPECT_TRUE(h.dos.commands().empty());
}

TEST(RestoreIshTexts, Commands) {
  for (const RestoreCase& c : kRestoreCases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.record("ISH");
    h.run.lists.restore_list = c.entries;
    h.run.lists.named_files = named_files(c);
    // Set directly, without clash entries: choosing the files to read needs just the input names.
    h.run.lists.clash_input_names = c.clash_inputs;
    h.run.settings.zuvdir = c.zuvdir;
    h.run.settings.ish_prefix = c.ish_prefix;
    restore_ish_texts(h.run);
    EXPECT_EQ(h.dos.commands(), c.commands);
    // The recorded program reports no line and no failure, so a mark here would come from the
    // command building itself.
    EXPECT_FALSE(h.run.error_seen);
    EXPECT_FALSE(h.dos.file("C:\\WORK\\BA000000").has_value()) << "the report file is removed";
  }
}

// ISH.COM says SAME of a text whose file was there already with the text's
// bytes (it compares them byte for byte): the scan's clash of that name is
// then settled, and an archive among them goes to the unpacking, to be kept
// there afterwards. Any other line keeps the clash.
TEST(RestoreIshTexts, FilesAlreadyThereWithTheTextsBytesSettleTheirClashes) {
  struct Case {
    const char* guards;
    std::vector<ClashEntry> clashes;
    std::string plain_lines;  // the report of the first command
    // Also selects the input's system: when not empty, the entry is filed as Macintosh, without
    // which the second command would not be issued.
    std::string mac_lines;    // of the second, Macintosh command
    std::vector<std::string> clashes_left;
    std::vector<std::string> lzh_list;
    // Archives that were the user's own before the run and so must outlast the unpacking.
    std::vector<std::string> found_there;
  };
  const ClashEntry memo{"A.TXT", "MEMO.TXT", kOsMsDos, false};
  const ClashEntry archive{"A.TXT", "GPL2.LZH", kOsMsDos, true};
  const ClashEntry mac{"A.TXT", "MAC.BIN", kOsMacintosh, false};
  const Case cases[] = {
      {"the file there was the text's", {memo}, "SAME\tMEMO.TXT\r\n", "", {}, {"PLAYS.LZH"}, {}},
      {"a real clash stays", {memo}, "EXISTS\tMEMO.TXT\r\n", "", {"MEMO.TXT"}, {"PLAYS.LZH"}, {}},
      {"a settled archive is unpacked, in order, and kept", {archive, memo},
       "SAME\tGPL2.LZH\r\nSAME\tMEMO.TXT\r\n", "", {}, {"GPL2.LZH", "PLAYS.LZH"}, {"GPL2.LZH"}},
      {"a clash no command read stays", {memo, mac}, "SAME\tMEMO.TXT\r\n", "", {"MAC.BIN"}, {"PLAYS.LZH"}, {}},
      {"the Macintosh command settles its own", {memo, mac}, "SAME\tMEMO.TXT\r\n", "SAME\tMAC.BIN\r\n", {},
       {"PLAYS.LZH"}, {}},
      {"names as ISH.COM writes them are upper-cased", {memo}, "SAME\tmemo.txt\r\n", "", {}, {"PLAYS.LZH"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    const std::string plain = c.plain_lines, second = c.mac_lines;
    // The handler fills the report file itself. It has to do so on each call, because the file is
    // emptied before every command.
    h.dos.on_program("ISH", [plain, second](dos::MemoryDos& dos, std::string_view command) {
      // The plain command holds "/r/m/o" and the second one "/r/ma/o", so the search must include
      // the final a; "/r/m" would match both.
      const bool mac_command = command.find("/r/ma") != std::string_view::npos;
      dos.add_file("C:\\WORK\\BA000000", mac_command ? second : plain);
      return 0;
    });
    const bool mac_input = !c.mac_lines.empty();
    h.run.lists.restore_list = {{"A.TXT", static_cast<int16_t>(mac_input ? kOsMacintosh : kOsMsDos)}};
    h.run.lists.named_files = {"A.TXT"};
    h.run.lists.clash_list = c.clashes;
    // An archive already listed shows where a settled one goes: GPL2.LZH must come ahead of
    // PLAYS.LZH, not after it.
    h.run.lists.lzh_list = {"PLAYS.LZH"};
    // Brings the clash name lists into line with clash_list, which must be filled first;
    // restore_ish_texts looks names up in those lists.
    settle_clash_names(h.run.lists);
    restore_ish_texts(h.run);
    EXPECT_EQ(h.run.lists.clash_restored_names, c.clashes_left);
    EXPECT_EQ(h.run.lists.clash_list.size(), c.clashes_left.size());
    EXPECT_EQ(h.run.lists.lzh_list, c.lzh_list);
    EXPECT_EQ(h.run.lists.archives_found_there, c.found_there);
    // The list starts with one archive put there by hand, so a second one means that settling a
    // clash added it, and that must set the flag.
    EXPECT_EQ(h.run.has_lzh, c.lzh_list.size() > 1);
  }
}

// The first command gets the usual log line, the second just its notice, so the log holds two
// texts and the console one.
TEST(RestoreIshTexts, MacintoshCommandIsAnnouncedAndLogged) {
  RestoreHarness h;
  h.record("ISH");
  h.run.lists.restore_list = {{"FOO.TXT", 1}};
  h.run.lists.named_files = {"FOO.TXT"};
  restore_ish_texts(h.run);
  const std::string second = cmd("ISH /r/m FOO.TXT/r/ma");
  EXPECT_EQ(h.dos.console_error_text(),
            "\a\a" + common::format_text(want::kMsg04Console, {second}));
  EXPECT_EQ(h.log(), common::format_text(want::kIssued, {cmd("ISH FOO.TXT /r/m")}) +
                         common::format_text(want::kMsg04Log, {second}));
}

TEST(RestoreIshTexts, NoInterpreterStopsWith02) {
  RestoreHarness h;
  h.dos.remove_interpreter();
  h.run.lists.restore_list = {{"FOO.TXT", 0}, {"GOO.TXT", 0}};
  h.run.lists.named_files = {"FOO.TXT", "GOO.TXT"};
  EXPECT_THROW(restore_ish_texts(h.run), StopRun);
  // Both names fit one command, so there is one attempt, and the stop prevents any other.
  EXPECT_EQ(h.dos.commands().size(), 1u);
  const std::string& console = h.dos.console_error_text();
  // rfind from position 0 tests for a prefix. What follows the colon is left open apart from the
  // closing newline, and the log line must not carry it.
  EXPECT_EQ(console.rfind(std::string("\a\a") + want::kMsg02 + ": ", 0), 0u) << console;
  EXPECT_EQ(console.back(), '\n');
  EXPECT_EQ(h.log(), std::string(want::kMsg02) + "\n");
  EXPECT_FALSE(h.run.work_log);
}

TEST(RestoreIshTexts, FailedSecondCommandStopsWith03AndNoNotice) {
  RestoreHarness h;
  int calls = 0;
  // -1 stands for a command that could not be started and ends the run; a positive status, as in
  // the outcome cases below, is at most reported.
  h.dos.on_program("ISH", [&calls](dos::MemoryDos&, std::string_view) { return ++calls == 1 ? 0 : -1; });
  h.run.lists.restore_list = {{"FOO.TXT", 1}};
  h.run.lists.named_files = {"FOO.TXT"};
  EXPECT_THROW(restore_ish_texts(h.run), StopRun);
  const std::string& console = h.dos.console_error_text();
  EXPECT_EQ(console.rfind(std::string("\a\a") + want::kMsg03 + ": ", 0), 0u) << console;
  // The stop comes before the Macintosh notice is reported, so the log goes from the first
  // command's line straight to the stop message.
  EXPECT_EQ(h.log(), common::format_text(want::kIssued, {cmd("ISH FOO.TXT /r/m")}) +
                         std::string(want::kMsg03) + "\n");
}

TEST(RestoreIshTexts, OverlongCommandIsNotRun) {
  // A cut command would hand ISH.COM another file name.
  RestoreHarness h;
  h.record("ISH");
  // The name has 254 characters and "ISH " makes it 258, before any switch. Grouping cannot help,
  // as a lone name stays in its group even when it does not fit.
  h.run.lists.restore_list = {{std::string(250, 'A') + ".TXT", 0}};
  h.run.lists.named_files = {h.run.lists.restore_list[0].input_name};
  EXPECT_THROW(restore_ish_texts(h.run), StopRun);
  EXPECT_TRUE(h.dos.commands().empty());
}

TEST(RestoreIshTexts, NamesThatDoNotFitOneCommandGoInTurnIntoSeveral) {
  RestoreHarness h;
  h.record("ISH");
  // Ten names of 27 characters, two of 28 and 11 blanks make 337, more than the 255 allowed below,
  // so one command cannot hold them.
  for (int k = 0; k < 12; ++k) h.run.lists.named_files.push_back("C:\\LOGS\\CONFERENCE\\DAY" + std::to_string(k) + ".TXT");
  // One entry is enough: no file holds a clash, so all twelve named files are read.
  h.run.lists.restore_list = {{h.run.lists.named_files[0], 0}};
  restore_ish_texts(h.run);
  ASSERT_GE(h.dos.commands().size(), 2u);
  std::string all;
  for (const std::string& command : h.dos.commands()) {
    EXPECT_LE(command.size(), 255u);
    all += command;
  }
  size_t at = 0;
  for (const std::string& name : h.run.lists.named_files) {
    // In the plain command a blank follows every name, the last included, so name plus blank finds
    // whole words. Starting at the previous match enforces the order across command boundaries.
    size_t found = all.find(name + " ", at);
    ASSERT_NE(found, std::string::npos) << name << " named once, in order";
    at = found;
  }
}

// ISH.COM's report of each text: what it names as not restored is reported
// and marks the run, the scan's clashes are left to report_clashes, and an
// exit status no line explains marks the run too.
struct OutcomeCase {
  const char* guards;
  // The exit status of ISH. It is reported by itself only when it is not 0, no line explains it
  // and no filed text is missing.
  int status;
  std::string lines;
  std::vector<std::string> said;  // the reports, in order
};

// Names are upper-cased but reasons kept as written: big.lzh is reported as BIG.LZH. A line can
// explain the status without being reported, as with OLD.LZH or the cut copy of BIG.LZH; its
// status 1 then adds no message. The RESTORED line may come after the FAILED one, since all lines
// are read before any is judged.
TEST(RestoreIshTexts, WhatIshComCouldNotRestoreIsReported) {
  const OutcomeCase cases[] = {
      {"all restored", 0, "RESTORED\tA.LZH\r\nSAME\tB.LZH\r\n", {}},
      {"a text the scan never filed failed",
       1, "RESTORED\tA.LZH\r\nFAILED\tGARBLED.LZH\tunexpected end of text\r\n",
       {common::format_text(want::kIshFailed, {"GARBLED.LZH", "unexpected end of text"})}},
      {"a posting missing a volume is named with the volume",
       1, "FAILED\tbig.lzh\tvolumes missing (3 of 4 found; missing 2)\r\n",
       {common::format_text(want::kIshFailed, {"BIG.LZH", "volumes missing (3 of 4 found; missing 2)"})}},
      {"a refused name", 1, "REFUSED\tCON\tname refused (a device name)\r\n",
       {common::format_text(want::kIshFailed, {"CON", "name refused (a device name)"})}},
      {"a clash the scan knew is left to its report", 1, "EXISTS\tOLD.LZH\r\n", {}},
      {"a cut copy of a text that came out whole from another copy", 1,
       "FAILED\tBIG.LZH\tunexpected end of text\r\nRESTORED\tBIG.LZH\r\n", {}},
      {"a clash the scan did not know", 1, "EXISTS\tNEW.LZH\r\n",
       {common::format_text(want::kIshExists, {"NEW.LZH"})}},
      {"an unusable input, no line", 2, "",
       {common::format_text(want::kIshStatus, {2, cmd("ISH LOG.TXT /r/m")})}},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    const std::string lines = c.lines;
    const int status = c.status;
    h.dos.on_program("ISH", [lines, status](dos::MemoryDos& dos, std::string_view) {
      dos.add_file("C:\\WORK\\BA000000", lines);
      return status;
    });
    h.run.lists.restore_list = {{"LOG.TXT", 0}};
    h.run.lists.named_files = {"LOG.TXT"};
    // Makes OLD.LZH a clash already known, while NEW.LZH in a later case is not and has to be
    // reported here.
    h.run.lists.clash_restored_names = {"OLD.LZH"};
    restore_ish_texts(h.run);
    // The issued command is logged before its outcome is read, so its line precedes the reports.
    std::string console, log = common::format_text(want::kIssued, {cmd("ISH LOG.TXT /r/m")});
    for (const std::string& text : c.said) {
      console += "\a\a" + text;
      log += text;
    }
    EXPECT_EQ(h.dos.console_error_text(), console);
    EXPECT_EQ(h.log(), log);
    EXPECT_EQ(h.run.error_seen, !c.said.empty());
    EXPECT_FALSE(h.dos.file("C:\\WORK\\BA000000").has_value()) << "the report file is removed";
  }
}

TEST(RestoreIshTexts, ATextIshComReportedIsNotReportedAgain) {
  RestoreHarness h;
  h.dos.on_program("ISH", [](dos::MemoryDos& dos, std::string_view) {
    dos.add_file("C:\\WORK\\BA000000", "FAILED\tBIG.LZH\tCRC error\r\n");
    return 1;
  });
  h.run.lists.restore_list = {{"LOG.TXT", 0}};
  h.run.lists.named_files = {"LOG.TXT"};
  // Neither file exists afterwards. BIG.LZH was named by ISH and is skipped by
  // check_restored_files, which leaves GONE.LZH for it to report.
  h.run.lists.expected_files = {{"LOG.TXT", "BIG.LZH"}, {"LOG.TXT", "GONE.LZH"}};
  restore_ish_texts(h.run);
  check_restored_files(h.run);
  EXPECT_EQ(h.dos.console_error_text(),
            "\a\a" + common::format_text(want::kIshFailed, {"BIG.LZH", "CRC error"}) + "\a\a" +
                common::format_text(want::kNotRestored, {"LOG.TXT", "GONE.LZH"}));
}

TEST(RestoreIshTexts, ACommandThatWroteNoReportBringsBackNoLineOfTheOneBefore) {
  RestoreHarness h;
  int calls = 0;
  h.dos.on_program("ISH", [&calls](dos::MemoryDos& dos, std::string_view) {
    // The second command's redirection made nothing.
    if (++calls == 1) dos.add_file("C:\\WORK\\BA000000", "FAILED\tA.LZH\tCRC error\r\n");
    return 0;
  });
  // System 1 makes two commands share one report file. If it were not emptied between them, the
  // first command's FAILED line would be read and reported again.
  h.run.lists.restore_list = {{"LOG.TXT", 1}};
  h.run.lists.named_files = {"LOG.TXT"};
  restore_ish_texts(h.run);
  const std::string once = common::format_text(want::kIshFailed, {"A.LZH", "CRC error"});
  const std::string& console = h.dos.console_error_text();
  EXPECT_NE(console.find(once), std::string::npos) << console;
  // The first and last match coincide only if the text occurs once. The console also carries the
  // Macintosh notice, so it is searched rather than compared whole.
  EXPECT_EQ(console.find(once), console.rfind(once)) << "reported once";
}

}  // namespace
}  // namespace frontend
