#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/format_text.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_test_support.h"
#include "frontend/restore/restore_test_texts.h"
#include "frontend/run/stop_run.h"

namespace frontend {
namespace {

using common::format_text;
using testing::RestoreHarness;

struct ExtractCase {
  const char* guards;
  std::vector<std::string> archives;  // lzh_list
  std::string zuvdir;
  int16_t options_ended;
  std::string hdrcutary;
  std::vector<std::string> commands;
  std::vector<std::string> deleted;
};

const ExtractCase kExtractCases[] = {
    {"with a restore directory: archive and destination there",
     {"FOO.LZH"}, "D:\\IN", 0, "", {"LHA e D:\\IN\\FOO.LZH D:\\IN\\ "}, {"D:\\IN\\FOO.LZH"}},
    {"without one: the archive name and one blank",
     {"FOO.LZH"}, "", 0, "", {"LHA e FOO.LZH "}, {"FOO.LZH"}},
    {"after -- every extraction gets --2",
     {"A.LZH", "B.LZH"}, "", 1, "", {"LHA e --2 A.LZH ", "LHA e --2 B.LZH "}, {"A.LZH", "B.LZH"}},
    {"header stripping without a restore directory: no moves",
     {"FOO.LZH"}, "", 0, "BIN",
     {"LHA e FOO.LZH ", "LHA l -n1 FOO.LZH *.BIN > hdrcut.lst", "hdrcut @hdrcut.lst"}, {"FOO.LZH"}},
    {"header stripping in the restore directory: drive, cd, then hdrcut",
     {"FOO.LZH"}, "D:\\IN", 0, "BIN",
     {"LHA e D:\\IN\\FOO.LZH D:\\IN\\ ", "LHA l -n1 D:\\IN\\FOO.LZH *.BIN > D:\\IN\\hdrcut.lst", "D:",
      "cd D:\\IN", "hdrcut @hdrcut.lst"},
     {"D:\\IN\\FOO.LZH"}},
    {"a restore directory with a blank: quoted paths, cd takes the rest of its line",
     {"FOO.LZH"}, "D:\\MY IN", 0, "BIN",
     {"LHA e \"D:\\MY IN\\FOO.LZH\" \"D:\\MY IN\\\" ",
      "LHA l -n1 \"D:\\MY IN\\FOO.LZH\" *.BIN > \"D:\\MY IN\\hdrcut.lst\"", "D:", "cd D:\\MY IN",
      "hdrcut @hdrcut.lst"},
     {"D:\\MY IN\\FOO.LZH"}},
    {"a bare drive as restore directory: cd names only the drive",
     {"FOO.LZH"}, "D:", 0, "BIN",
     {"LHA e D:\\FOO.LZH D:\\ ", "LHA l -n1 D:\\FOO.LZH *.BIN > D:\\hdrcut.lst", "D:", "cd D:",
      "hdrcut @hdrcut.lst"},
     {"D:\\FOO.LZH"}},
};

TEST(ExtractArchives, CommandsAndDeletions) {
  for (const ExtractCase& c : kExtractCases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.dos.add_drive('D');
    h.dos.add_directory("D:\\IN");
    h.dos.add_directory("D:\\MY IN");
    h.record("LHA");
    h.record("HDRCUT");
    for (const std::string& path : c.deleted) h.dos.add_file(path, "archive");
    h.run.lists.lzh_list = c.archives;
    h.run.settings.zuvdir = c.zuvdir;
    h.run.settings.hdrcutary = c.hdrcutary;
    h.run.options_ended = c.options_ended;
    extract_archives(h.run);
    EXPECT_EQ(h.dos.commands(), c.commands);
    for (const std::string& path : c.deleted) EXPECT_FALSE(h.dos.exists(path)) << path;
    EXPECT_EQ(h.run.error_seen, 0);
    EXPECT_EQ(h.dos.console_error_text(), "");
  }
}

TEST(ExtractArchives, LogLinesAndHdrcutRunsInTheRestoreDirectory) {
  RestoreHarness h;
  h.dos.add_drive('D');
  h.dos.add_file("D:\\IN\\FOO.LZH", "archive");
  h.record("LHA");
  std::string hdrcut_dir;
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
                format_text(want::kIssued, {"C:\\BIN\\LHA l -n1 D:\\IN\\FOO.LZH *.BIN > D:\\IN\\hdrcut.lst"}) +
                format_text(want::kIssued, {"D:"}) + format_text(want::kIssued, {"cd D:\\IN"}) +
                format_text(want::kIssued, {"C:\\BIN\\hdrcut @hdrcut.lst"}) +
                format_text(want::kDeleted, {"D:\\IN\\FOO.LZH"}));
}

TEST(ExtractArchives, RelativeRestoreDirectoryIsTakenFromWhereTheRunMoved) {
  RestoreHarness h;
  h.dos.add_directory("C:\\WORK\\IN");
  h.dos.add_file("C:\\WORK\\IN\\A.LZH", "archive");
  h.record("LHA");
  h.record("HDRCUT");
  h.run.lists.lzh_list = {"A.LZH", "B.LZH"};
  h.run.settings.zuvdir = "IN";
  h.run.settings.hdrcutary = "BIN";
  extract_archives(h.run);
  // The move comes before the first deletion, so from there on "IN\A.LZH"
  // means C:\WORK\IN\IN\A.LZH, and the deletion reports ■06■.
  EXPECT_TRUE(h.dos.exists("C:\\WORK\\IN\\A.LZH"));
  EXPECT_EQ(h.dos.current_directory(), "C:\\WORK\\IN");
  EXPECT_EQ(h.dos.commands().at(5), "LHA e IN\\B.LZH IN\\ ");
  std::string log = h.log();
  EXPECT_NE(log.find(format_text(want::kMsg06, {"IN\\A.LZH"})), std::string::npos);
  EXPECT_NE(log.find(format_text(want::kMsg06, {"IN\\B.LZH"})), std::string::npos);
  EXPECT_EQ(h.run.error_seen, 1);
}

struct DeletionCase {
  const char* guards;
  std::string restored;
  std::string deleted;
};

TEST(ExtractArchives, DeletedPathIsTheMainNamePlusLzh) {
  const DeletionCase cases[] = {
      {"another extension of the restored name is replaced", "A.LZH.TXT", "A.LZH.LZH"},
      {"a main name over eight bytes is kept whole, never cut to another file",
       "LONGNAME12.LZH", "LONGNAME12.LZH"},
  };
  for (const DeletionCase& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.record("LHA");
    h.dos.add_file("C:\\WORK\\" + c.deleted, "archive");
    h.dos.add_file("C:\\WORK\\LONGNAME.LZH", "the user's own file");
    h.run.lists.lzh_list = {c.restored};
    extract_archives(h.run);
    EXPECT_FALSE(h.dos.exists("C:\\WORK\\" + c.deleted));
    EXPECT_TRUE(h.dos.exists("C:\\WORK\\LONGNAME.LZH"));
    EXPECT_EQ(h.run.error_seen, 0);
  }
}

TEST(ExtractArchives, MissingArchiveGives06AndTheRunGoesOn) {
  RestoreHarness h;
  h.record("LHA");
  h.dos.add_file("C:\\WORK\\B.LZH", "archive");
  h.run.lists.lzh_list = {"A.LZH", "B.LZH"};
  extract_archives(h.run);
  std::string message = format_text(want::kMsg06, {"A.LZH"});
  EXPECT_EQ(h.dos.console_error_text(), "\a\a" + message);
  EXPECT_EQ(h.log(), format_text(want::kIssuedNoBlank, {"LHA e A.LZH "}) + message +
                         format_text(want::kIssuedNoBlank, {"LHA e B.LZH "}) +
                         format_text(want::kDeleted, {"B.LZH"}));
  EXPECT_EQ(h.run.error_seen, 1);
}

TEST(ExtractArchives, NoInterpreterForExtractionGives05AndStillDeletes) {
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\A.LZH", "archive");
  h.dos.on_program("LHA", [](dos::MemoryDos&, std::string_view) { return -1; });
  h.run.lists.lzh_list = {"A.LZH"};
  extract_archives(h.run);
  const std::string& console = h.dos.console_error_text();
  EXPECT_EQ(console.rfind(std::string("\a\a") + want::kMsg05 + ": ", 0), 0u) << console;
  EXPECT_EQ(h.log(), format_text(want::kMsg05Log, {"LHA e A.LZH "}) +
                         format_text(want::kDeleted, {"A.LZH"}));
  EXPECT_FALSE(h.dos.exists("C:\\WORK\\A.LZH"));
  EXPECT_EQ(h.run.error_seen, 0);
}

struct StopCase {
  const char* guards;
  const char* failing_word;   // program whose start fails
  const char* list_effect;    // "remove" takes the interpreter away after the listing
  const char* message;
  size_t commands_run;
};

TEST(ExtractArchives, StopsOfTheHandOffHaveOneBel) {
  const StopCase cases[] = {
      {"the listing cannot start", "LHA-LIST", "", want::kMsg07, 2},
      {"the drive change cannot start", "", "remove", want::kMsg08a, 3},
      {"hdrcut cannot start", "HDRCUT", "", want::kMsg09, 5},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.dos.add_drive('D');
    h.dos.add_file("D:\\IN\\FOO.LZH", "archive");
    const std::string failing = c.failing_word;
    const std::string list_effect = c.list_effect;
    h.dos.on_program("LHA", [failing, list_effect](dos::MemoryDos& dos, std::string_view text) {
      bool listing = text.find(" l -n1 ") != std::string_view::npos;
      if (listing && failing == "LHA-LIST") return -1;
      if (listing && list_effect == "remove") dos.remove_interpreter();
      return 0;
    });
    h.dos.on_program("HDRCUT", [failing](dos::MemoryDos&, std::string_view) {
      return failing == "HDRCUT" ? -1 : 0;
    });
    h.run.lists.lzh_list = {"FOO.LZH"};
    h.run.settings.zuvdir = "D:\\IN";
    h.run.settings.hdrcutary = "BIN";
    EXPECT_THROW(extract_archives(h.run), StopRun);
    EXPECT_EQ(h.dos.commands().size(), c.commands_run);
    std::string console = h.dos.console_error_text();
    EXPECT_EQ(console.rfind(std::string("\a") + c.message + ": ", 0), 0u) << console;
    EXPECT_EQ(testing::count_bels(console), 1u);
    std::string log = h.log();
    EXPECT_EQ(log.substr(log.size() - std::string(c.message).size() - 1), std::string(c.message) + "\n");
    // A stop comes before the deletion.
    EXPECT_TRUE(h.dos.exists("D:\\IN\\FOO.LZH"));
  }
}

TEST(ExtractArchives, DirectoryChangeThatCannotStartGives08b) {
  // A restore directory without a drive: the drive command is the empty
  // text, run and logged all the same; the interpreter goes after it.
  RestoreHarness h;
  h.dos.add_directory("C:\\WORK\\IN");
  h.record("LHA");
  h.dos.on_program("", [](dos::MemoryDos& dos, std::string_view) {
    dos.remove_interpreter();
    return 0;
  });
  h.run.lists.lzh_list = {"FOO.LZH"};
  h.run.settings.zuvdir = "IN";
  h.run.settings.hdrcutary = "BIN";
  EXPECT_THROW(extract_archives(h.run), StopRun);
  EXPECT_EQ(h.dos.commands(), (std::vector<std::string>{"LHA e IN\\FOO.LZH IN\\ ",
                                                         "LHA l -n1 IN\\FOO.LZH *.BIN > IN\\hdrcut.lst",
                                                         "", "cd IN"}));
  const std::string& console = h.dos.console_error_text();
  EXPECT_EQ(console.rfind(std::string("\a") + want::kMsg08b + ": ", 0), 0u) << console;
  EXPECT_EQ(testing::count_bels(console), 1u);
  EXPECT_EQ(h.log(), format_text(want::kIssuedNoBlank, {"LHA e IN\\FOO.LZH IN\\ "}) +
                         format_text(want::kIssued, {"LHA l -n1 IN\\FOO.LZH *.BIN > IN\\hdrcut.lst"}) +
                         format_text(want::kIssued, {""}) + want::kMsg08b + "\n");
  EXPECT_EQ(h.dos.current_directory(), "C:\\WORK");
}

}  // namespace
}  // namespace frontend
