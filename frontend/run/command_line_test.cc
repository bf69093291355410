#include "frontend/run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/run/stop_run.h"
#include "frontend/run/test_support.h"

namespace frontend {
namespace {

using testing::kProgram;
using testing::kWorkLog;
using testing::sjis;
using testing::TestRun;
using testing::with_program;

// Means that no StopRun was thrown. It must differ from the stop statuses used in the tables, 0
// after the usage text and 1 after an error.
constexpr int kGoesOn = -1;

struct Outcome_ {
  int status = kGoesOn;
  std::string console;
};

// Runs parse_command_line over a command line in C:\WORK, where SUBDIR is a
// directory and LIST a response file.
Outcome_ parse(TestRun& t, bool& name_given) {
  Outcome_ out;
  try {
    // When parse_command_line throws, this assignment does not happen and name_given keeps the
    // caller's value.
    name_given = parse_command_line(t.run);
  } catch (const StopRun& stop) {
    out.status = stop.status;
  }
  // Taken after the catch, so the text of a report that stopped the run is included.
  out.console = t.memory.console_error_text();
  return out;
}

struct ParseCase {
  std::vector<std::string> words;
  int status;
  const char* console;  // UTF-8; "usage" for the usage text
  const char* settings_source;
  bool name_given;
  bool options_ended;
  const char* guards;
};

// The two BELs are those of kMsgNoFileNamedKind; the text carries no ■ number.
const char kNoName[] = "\a\a対象ファイルを指定して下さい。\n";

const ParseCase kParseCases[] = {
    {{"A.TXT"}, kGoesOn, "", "", false, 0, "one name"},
    {{"-o=MINE", "A.TXT"}, kGoesOn, "", "MINE", true, 0, "-o= takes the settings name"},
    {{"-O=MINE", "A.TXT"}, kGoesOn, "", "MINE", true, 0, "-O= as well"},
    {{"-o", "A.TXT"}, kGoesOn, "", "", false, 0, "-o without = is passed over"},
    {{"-oMINE", "A.TXT"}, kGoesOn, "", "", false, 0, "-o without = is passed over, any tail"},
    {{"-o=A", "A.TXT", "-o=B"}, kGoesOn, "", "B", true, 0, "a later -o= replaces"},
    {{"--", "-o=MINE", "A.TXT"}, kGoesOn, "", "", false, 1, "-o= after -- is passed over"},
    {{"--x", "A.TXT"}, kGoesOn, "", "", false, 1, "anything starting -- ends the options"},
    {{"-x", "A.TXT"}, 1, "\a\a\a■26■ -x:無効なスイッチが指定されています.\n", "", false, 0,
     "invalid switch"},
    {{"A.TXT", "-"}, 1, "\a\a\a■26■ -:無効なスイッチが指定されています.\n", "", false, 0,
     "a lone - is invalid too"},
    {{"--", "-x", "A.TXT"}, kGoesOn, "", "", false, 1, "after -- a switch is passed over"},
    {{"A.TXT", "-?"}, 0, "usage", "", false, 0, "-? after a name"},
    {{"--", "-?"}, 0, "usage", "", false, 1, "-? after --"},
    {{"A.TXT", "-?x"}, 0, "usage", "", false, 0, "-? as first two characters"},
    {{"--", "-X.TXT"}, 1, kNoName, "", false, 1, "-X.TXT is no switch after -- but no name"},
    {{"--", "-X.TXT", "A.TXT"}, kGoesOn, "", "", false, 1, "-- then a name"},
    {{"-o=MINE"}, 1, kNoName, "MINE", true, 0, "options alone give no name"},
    {{"SUBDIR"}, 1, kNoName, "", false, 0, "a directory is no name"},
    {{"SUBDIR", "NOSUCH.TXT"}, kGoesOn, "", "", false, 0, "a missing file counts as a name"},
    {{"--", "@LIST"}, kGoesOn, "", "", false, 1, "@ after -- is an ordinary name"},
    {{"@NOFILE"}, 1, "\a\a■27■ NOFILE: レスポンスファイルをオープンできません.\n", "", false, 0,
     "response file missing"},
    {{"@LIST"}, kGoesOn, "", "", false, 0, "a response file counts as a name"},
    {{"@PIPE", "A.TXT"}, 1, "\a\aPIPE は通常のファイルではないため読み込みません.\n", "", false, 0,
     "a FIFO or device as response file is refused as a named input is, never waited on"},
};

TEST(ParseCommandLine, Cases) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.guards);
    TestRun t(with_program(c.words));
    t.memory.add_directory("C:\\WORK\\SUBDIR");
    t.memory.add_file("C:\\WORK\\LIST", "B.TXT\n");
    t.memory.add_device("C:\\WORK\\PIPE");
    bool name_given = false;
    Outcome_ out = parse(t, name_given);
    EXPECT_EQ(out.status, c.status);
    if (std::string(c.console) == "usage") {
      EXPECT_TRUE(out.console.starts_with("ZUV-ISH version 0.73 for DOS 1998-06-22")) << out.console;
    } else {
      EXPECT_EQ(out.console, sjis(c.console));
    }
    EXPECT_EQ(t.run.settings.settings_source.view(), c.settings_source);
    EXPECT_EQ(name_given, c.name_given && c.status == kGoesOn);
    EXPECT_EQ(t.run.options_ended, c.options_ended);
    EXPECT_FALSE(t.memory.exists(kWorkLog)) << "no work log before its time";
  }
}

// Had the file been read, the list would hold kProgram and B.TXT; the single empty entry tells
// that it was not.
TEST(ParseCommandLine, DashDashAtIsNotRead) {
  TestRun t(with_program({"--", "@LIST"}));
  t.memory.add_file("C:\\WORK\\LIST", "B.TXT\n");
  parse_command_line(t.run);
  EXPECT_EQ(t.run.response_list, std::vector<std::string>{""});
}

// A names three files and B only one, so entries left over from A would show up behind B1. The
// count of 2 is entry 0, the program path, plus B1.
TEST(ParseCommandLine, LastResponseFileWins) {
  TestRun t(with_program({"@A", "X.TXT", "@B"}));
  t.memory.add_file("C:\\WORK\\A", "A1 A2 A3\n");
  t.memory.add_file("C:\\WORK\\B", "B1\n");
  parse_command_line(t.run);
  EXPECT_EQ(t.run.response_list, (std::vector<std::string>{kProgram, "B1"}));
  EXPECT_EQ(t.run.response_count, 2);
}

struct ResponseCase {
  const char* contents;
  std::vector<std::string> names;  // entries 1 onward
  const char* guards;
};

// In the options row the order follows the byte values: "--" (0x2D 0x2D) comes before "-X" (0x2D
// 0x58), then "@" (0x40) and "a" (0x61). The Ctrl-Z literal is split in two because a hex escape
// takes in every hex digit that follows, and the C of C.TXT would become part of it.
const ResponseCase kResponseCases[] = {
    {"B.TXT\nA.TXT C.TXT\nB.TXT", {"A.TXT", "B.TXT", "B.TXT", "C.TXT"},
     "sorted, duplicates kept, last name without line end"},
    {"", {}, "empty file"},
    {"  \t\n\n  A.TXT\t\tB.TXT  \n", {"A.TXT", "B.TXT"}, "runs of separators"},
    {"B.TXT\r\nA.TXT\r\n", {"A.TXT", "B.TXT"}, "carriage returns are dropped"},
    {"B.TXT\nA.TXT\x1a" "C.TXT\n", {"A.TXT", "B.TXT"}, "Ctrl-Z ends the file"},
    {"-X.TXT @Y -- a.txt", {"--", "-X.TXT", "@Y", "a.txt"}, "options are names here"},
    {"ソ.TXT Z.TXT", {"Z.TXT", "ソ.TXT"}, "bytes compare unsigned: 0x83 after 'Z'"},
};

TEST(ReadResponseFile, Cases) {
  for (const ResponseCase& c : kResponseCases) {
    SCOPED_TRACE(c.guards);
    TestRun t;
    t.memory.add_file("C:\\WORK\\LIST", sjis(c.contents));
    int16_t count = read_response_file(t.run, "LIST");
    std::vector<std::string> expected{kProgram};
    // The names are converted like the contents, so the comparison is between Shift_JIS bytes on
    // both sides.
    for (const std::string& name : c.names) expected.push_back(sjis(name));
    EXPECT_EQ(t.run.response_list, expected);
    EXPECT_EQ(count, static_cast<int16_t>(expected.size()));
  }
}

// numbered_names(2) gives "F0.TXT\nF1.TXT\n": distinct short names, so that only their number can
// reach a limit.
std::string numbered_names(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "F" + std::to_string(i) + ".TXT\n";
  return text;
}

struct CapacityCase {
  std::string contents;
  int status;  // kGoesOn or the stop status
  const char* guards;
};

TEST(ReadResponseFile, CapacitiesStopInsteadOfOverrunning) {
  const CapacityCase cases[] = {
      {numbered_names(1023), kGoesOn, "1023 names fill the list"},
      {numbered_names(1024), 1, "the 1024th name has no entry"},
      {std::string(255, 'N') + "\n", kGoesOn, "255 bytes fill the word buffer"},
      {"A " + std::string(256, 'N'), 1, "256 bytes do not fit"},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.guards);
    TestRun t;
    t.memory.add_file("C:\\WORK\\LIST", c.contents);
    int status = kGoesOn;
    try {
      read_response_file(t.run, "LIST");
    } catch (const StopRun& stop) {
      status = stop.status;
    }
    EXPECT_EQ(status, c.status);
    if (c.status == kGoesOn) {
      EXPECT_EQ(t.memory.console_error_text(), "");
    } else {
      EXPECT_EQ(t.memory.console_error_text(), sjis("\a\a■24■ ファイル名格納用メモリを確保できませんでした.\n"));
      EXPECT_TRUE(t.run.error_seen);
    }
  }
}

// The first 8 bytes are "A.TXT B.", so the failure falls inside the second name. The report is the
// same as for a file that cannot be opened, and the names read so far are not used as if they were
// the whole list.
TEST(ReadResponseFile, ReadErrorPartWayStopsWith27) {
  TestRun t;
  t.memory.add_file("C:\\WORK\\LIST", "A.TXT B.TXT C.TXT\n");
  t.memory.fail_reads_after("C:\\WORK\\LIST", 8);
  EXPECT_THROW(read_response_file(t.run, "LIST"), StopRun);
  EXPECT_EQ(t.memory.console_error_text(), sjis("\a\a■27■ LIST: レスポンスファイルをオープンできません.\n"));
}

}  // namespace
}  // namespace frontend
