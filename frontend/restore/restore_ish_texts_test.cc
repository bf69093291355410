#include <gtest/gtest.h>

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

struct RestoreCase {
  const char* guards;
  std::vector<RestoreEntry> entries;
  std::vector<std::string> clash_inputs;
  std::string zuvdir;
  std::string ish_prefix;
  std::vector<std::string> commands;
};

const RestoreCase kRestoreCases[] = {
    {"default options, no restore directory: one blank at the end",
     {{"FOO.TXT", 0}}, {}, "", "", {"ISH FOO.TXT /r/m /@ "}},
    {"the restore directory stands after the options",
     {{"FOO.TXT", 0}}, {}, "C:\\FILES", "", {"ISH FOO.TXT /r/m C:\\FILES /@ "}},
    {"the tool prefix comes first",
     {{"FOO.TXT", 0}}, {}, "", "C:\\TOOLS\\", {"C:\\TOOLS\\ISH FOO.TXT /r/m /@ "}},
    {"each input in ascending order, names as given",
     {{"A.TXT", 0}, {"D:\\LOG\\B.TXT", 0}}, {}, "", "", {"ISH A.TXT /r/m /@ ", "ISH D:\\LOG\\B.TXT /r/m /@ "}},
    {"an input that also holds a clashing text is passed over",
     {{"A.TXT", 0}, {"B.TXT", 0}}, {"A.TXT"}, "", "", {"ISH B.TXT /r/m /@ "}},
    {"a single input is restored although it holds a clashing text",
     {{"A.TXT", 0}}, {"A.TXT"}, "", "", {"ISH A.TXT /r/m /@ "}},
    {"every text clashed: no command", {}, {"A.TXT"}, "", "", {}},
    {"a Macintosh text gives the plain command and then the second one",
     {{"FOO.TXT", 1}}, {}, "", "", {"ISH FOO.TXT /r/m /@ ", "ISH /r/m FOO.TXT/r/ma /@ "}},
    {"the second command has the restore directory too",
     {{"FOO.TXT", 1}}, {}, "C:\\FILES", "",
     {"ISH FOO.TXT /r/m C:\\FILES /@ ", "ISH /r/m FOO.TXT/r/ma C:\\FILES /@ "}},
    {"a restore directory with a blank is quoted in both commands",
     {{"FOO.TXT", 1}}, {}, "C:\\MY FILES", "",
     {"ISH FOO.TXT /r/m \"C:\\MY FILES\" /@ ", "ISH /r/m FOO.TXT/r/ma \"C:\\MY FILES\" /@ "}},
    {"a host name with a blank is quoted in both commands",
     {{"MY MAIL.TXT", 1}}, {}, "", "",
     {"ISH \"MY MAIL.TXT\" /r/m /@ ", "ISH /r/m \"MY MAIL.TXT\"/r/ma /@ "}},
    {"a host name with a redirection character is quoted, so it redirects nothing",
     {{"A>B.TXT", 0}}, {}, "", "", {"ISH \"A>B.TXT\" /r/m /@ "}},
};

TEST(RestoreIshTexts, NameWithADoubleQuoteIsRefused) {
  RestoreHarness h;
  h.record("ISH");
  h.run.lists.restore_list = {{"A\"B.TXT", 0}};
  EXPECT_THROW(restore_ish_texts(h.run), StopRun);
  EXPECT_TRUE(h.dos.commands().empty());
}

TEST(RestoreIshTexts, Commands) {
  for (const RestoreCase& c : kRestoreCases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.record("ISH");
    h.run.lists.restore_list = c.entries;
    h.run.lists.clash_input_names = c.clash_inputs;
    h.run.settings.zuvdir = c.zuvdir;
    h.run.settings.ish_prefix = c.ish_prefix;
    restore_ish_texts(h.run);
    EXPECT_EQ(h.dos.commands(), c.commands);
    EXPECT_EQ(h.run.error_seen, 0);
  }
}

// ISH.COM ends with status 0 only when each file already there held its
// text's bytes: the clashes its commands read are then settled, and an
// archive among them goes to the unpacking. Any other status keeps them.
TEST(RestoreIshTexts, CleanCommandsSettleTheClashesTheyRead) {
  struct Case {
    const char* guards;
    std::vector<RestoreEntry> entries;
    std::vector<ClashEntry> clashes;
    std::string osname;
    int plain_status;  // of the first command
    int mac_status;    // of the second, Macintosh command
    std::vector<std::string> clashes_left;
    std::vector<std::string> lzh_list;
  };
  const ClashEntry memo{"A.TXT", "MEMO.TXT", kOsMsDos, false};
  const ClashEntry archive{"A.TXT", "GPL2.LZH", kOsMsDos, true};
  const ClashEntry mac{"A.TXT", "MAC.BIN", kOsMacintosh, false};
  const Case cases[] = {
      {"status 0: the file there was the text's", {{"A.TXT", 0}}, {memo}, "/m", 0, 0, {}, {"PLAYS.LZH"}},
      {"status 1: a real clash stays", {{"A.TXT", 0}}, {memo}, "/m", 1, 0, {"MEMO.TXT"}, {"PLAYS.LZH"}},
      {"a settled archive is unpacked, in order", {{"A.TXT", 0}}, {archive, memo}, "/m", 0, 0, {},
       {"GPL2.LZH", "PLAYS.LZH"}},
      {"a Macintosh text that no command read stays", {{"A.TXT", 0}}, {memo, mac}, "/m", 0, 0, {"MAC.BIN"},
       {"PLAYS.LZH"}},
      {"without /m the one command reads both systems", {{"A.TXT", 0}}, {memo, mac}, "", 0, 0, {},
       {"PLAYS.LZH"}},
      {"a Macintosh input: both commands clean", {{"A.TXT", 1}}, {memo, mac}, "/m", 0, 0, {}, {"PLAYS.LZH"}},
      {"a Macintosh input whose second command failed", {{"A.TXT", 1}}, {memo, mac}, "/m", 0, 1,
       {"MAC.BIN", "MEMO.TXT"}, {"PLAYS.LZH"}},
      {"an input passed over keeps its clashes", {{"A.TXT", 0}, {"B.TXT", 0}}, {memo}, "/m", 0, 0,
       {"MEMO.TXT"}, {"PLAYS.LZH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    const int plain = c.plain_status, second = c.mac_status;
    h.dos.on_program("ISH", [plain, second](dos::MemoryDos&, std::string_view command) {
      return command.find("/r/ma") == std::string_view::npos ? plain : second;
    });
    h.run.settings.osname = c.osname;
    h.run.lists.restore_list = c.entries;
    h.run.lists.clash_list = c.clashes;
    h.run.lists.lzh_list = {"PLAYS.LZH"};
    settle_clash_names(h.run.lists);
    restore_ish_texts(h.run);
    EXPECT_EQ(h.run.lists.clash_restored_names, c.clashes_left);
    EXPECT_EQ(h.run.lists.clash_list.size(), c.clashes_left.size());
    EXPECT_EQ(h.run.lists.lzh_list, c.lzh_list);
    EXPECT_EQ(h.run.has_lzh, c.lzh_list.size() > 1 ? 1 : 0);
  }
}

TEST(RestoreIshTexts, MacintoshCommandIsAnnouncedAndLogged) {
  RestoreHarness h;
  h.record("ISH");
  h.run.lists.restore_list = {{"FOO.TXT", 1}};
  restore_ish_texts(h.run);
  const std::string second = "ISH /r/m FOO.TXT/r/ma /@ ";
  EXPECT_EQ(h.dos.console_error_text(),
            "\a\a" + common::format_text(want::kMsg04Console, {second}));
  EXPECT_EQ(h.log(), common::format_text(want::kIssued, {"ISH FOO.TXT /r/m /@ "}) +
                         common::format_text(want::kMsg04Log, {second}));
}

TEST(RestoreIshTexts, NoInterpreterStopsWith02) {
  RestoreHarness h;
  h.dos.remove_interpreter();
  h.run.lists.restore_list = {{"FOO.TXT", 0}, {"GOO.TXT", 0}};
  EXPECT_THROW(restore_ish_texts(h.run), StopRun);
  EXPECT_EQ(h.dos.commands().size(), 1u);
  const std::string& console = h.dos.console_error_text();
  EXPECT_EQ(console.rfind(std::string("\a\a") + want::kMsg02 + ": ", 0), 0u) << console;
  EXPECT_EQ(console.back(), '\n');
  EXPECT_EQ(h.log(), std::string(want::kMsg02) + "\n");
  EXPECT_FALSE(h.run.work_log);
}

TEST(RestoreIshTexts, FailedSecondCommandStopsWith03AndNoNotice) {
  RestoreHarness h;
  int calls = 0;
  h.dos.on_program("ISH", [&calls](dos::MemoryDos&, std::string_view) { return ++calls == 1 ? 0 : -1; });
  h.run.lists.restore_list = {{"FOO.TXT", 1}};
  EXPECT_THROW(restore_ish_texts(h.run), StopRun);
  const std::string& console = h.dos.console_error_text();
  EXPECT_EQ(console.rfind(std::string("\a\a") + want::kMsg03 + ": ", 0), 0u) << console;
  EXPECT_EQ(h.log(), common::format_text(want::kIssued, {"ISH FOO.TXT /r/m /@ "}) +
                         std::string(want::kMsg03) + "\n");
}

TEST(RestoreIshTexts, OverlongCommandIsNotRun) {
  // A cut command would hand ISH.COM another file name.
  RestoreHarness h;
  h.record("ISH");
  h.run.lists.restore_list = {{std::string(250, 'A') + ".TXT", 0}};
  EXPECT_THROW(restore_ish_texts(h.run), StopRun);
  EXPECT_TRUE(h.dos.commands().empty());
}

}  // namespace
}  // namespace frontend
