/*
 * Runs find_tools and set_defaults against an in-memory DOS and checks the settings they leave
 * behind. A case builds a TestRun from a command line, puts files, the current directory or the
 * environment into t.memory, makes the call and then reads t.run.settings, the console text and
 * the recorded commands. The preparation has to come before the call, since the call reads it. An
 * early end of the run arrives as a StopRun exception: status 0 after the usage text, 1 when the
 * current directory cannot be taken.
 */
#include "frontend/settings/defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/run/stop_run.h"
#include "frontend/run/test_support.h"

namespace frontend {
namespace {

using testing::sjis;
using testing::TestRun;

struct ToolCase {
  const char* program_path;
  std::vector<const char*> files;  // created before the search
  bool hidden;                     // the files are hidden
  // The three expected prefixes, in the form that goes straight before a tool's file name: they
  // end in a backslash or a drive colon, or are empty when the tool gets none.
  const char* lha;
  const char* ish;
  const char* hdrcut;
  const char* guards;
};

const ToolCase kToolCases[] = {
    {"C:\\TOOLS\\ZUV-ISH.EXE", {"C:\\TOOLS\\lha.exe", "C:\\BIN\\ish.com"}, false, "C:\\TOOLS\\", "", "",
     "only the tool beside the program gets a prefix"},
    {"C:\\TOOLS\\ZUV-ISH.EXE", {"C:\\TOOLS\\LHA.EXE", "C:\\TOOLS\\ISH.COM", "C:\\TOOLS\\HDRCUT.EXE"},
     false, "C:\\TOOLS\\", "C:\\TOOLS\\", "C:\\TOOLS\\", "names match in any case"},
    {"C:\\TOOLS\\ZUV-ISH.EXE", {"C:\\TOOLS\\lha.exe"}, true, "", "", "", "a hidden tool is not found"},
    {"ZUV-ISH.EXE", {"C:\\WORK\\lha.exe"}, false, "", "", "",
     "no directory: the current one is searched, the prefix stays empty"},
    {"C:ZUV-ISH.EXE", {"C:\\WORK\\ish.com"}, false, "", "C:", "", "drive alone is the program directory"},
    {"C:\\OPT\\A-PREFIX-LONGER-THAN-ANY-DOS-PATH\\OF-SIXTY-FOUR-CHARACTERS\\BIN\\ZUV-ISH.EXE",
     {"C:\\OPT\\A-PREFIX-LONGER-THAN-ANY-DOS-PATH\\OF-SIXTY-FOUR-CHARACTERS\\BIN\\LHA.EXE"}, false,
     "C:\\OPT\\A-PREFIX-LONGER-THAN-ANY-DOS-PATH\\OF-SIXTY-FOUR-CHARACTERS\\BIN\\", "", "",
     "a host folder longer than a DOS path"},
};

TEST(FindTools, Cases) {
  for (const ToolCase& c : kToolCases) {
    SCOPED_TRACE(c.guards);
    // The program name alone is enough here, because find_tools is called directly; set_defaults
    // would answer such a command line with the usage.
    TestRun t({c.program_path});
    for (const char* file : c.files) t.memory.add_file(file, "", c.hidden ? dos::kHidden : 0);
    find_tools(t.run);
    EXPECT_EQ(t.run.settings.lha_prefix.view(), c.lha);
    EXPECT_EQ(t.run.settings.ish_prefix.view(), c.ish);
    EXPECT_EQ(t.run.settings.hdrcut_prefix.view(), c.hdrcut);
  }
}

constexpr char kProgram[] = "C:\\TOOLS\\ZUV-ISH.EXE";

struct CurrentCase {
  const char* current;
  const char* current_dir;
};

TEST(SetDefaults, CurrentDirEndsInOneBackslash) {
  // The root already ends in a backslash and must not get a second one. The last character of the
  // third row has 0x5C, the backslash code, as its second Shift-JIS byte, so looking at the last
  // byte alone would wrongly find the separator present.
  const CurrentCase cases[] = {{"C:\\WORK", "C:\\WORK\\"}, {"C:\\", "C:\\"}, {"C:\\表", "C:\\表\\"}};
  for (const CurrentCase& c : cases) {
    SCOPED_TRACE(c.current);
    // The file argument keeps set_defaults from ending with the usage before it reaches the
    // current directory.
    TestRun t({kProgram, "A.TXT"});
    t.memory.add_directory(sjis(c.current));
    t.memory.set_current(sjis(c.current));
    set_defaults(t.run);
    EXPECT_EQ(t.run.settings.current_dir.view(), sjis(c.current_dir));
  }
}

struct EditorCase {
  const char* variable;  // environment name, or nullptr
  const char* value;
  bool notepad_present;
  const char* myeditor;
  int16_t openfiles;
  const char* guards;
};

// Only the first row yields an editor; the later rows each take away one condition of it. An
// accepted editor comes with openfiles 1, otherwise the count stays 0.
constexpr EditorCase kEditorCases[] = {
    {"winbootdir", "C:\\WINDOWS", true, "C:\\WINDOWS\\notepad.exe", 1, "notepad found"},
    {"winbootdir", "C:\\WINDOWS", false, "", 0, "notepad missing"},
    {nullptr, "", true, "", 0, "winbootdir unset"},
    {"WINBOOTDIR", "C:\\WINDOWS", true, "", 0, "only the lower-case name counts"},
    {"winbootdir", "", true, "", 0, "empty value"},
};

// A winbootdir so long that its notepad.exe path does not fit myeditor: the
// file is there, but a cut path would name another, so no default editor.
TEST(SetDefaults, DefaultEditorThatDoesNotFitIsNotTaken) {
  // 3 + 241 + 12 bytes make 256, one more than the 255 that a PathText field can hold.
  const std::string windows = "C:\\" + std::string(241, 'W');  // + "\\notepad.exe" = 256 bytes
  TestRun t({kProgram, "A.TXT"});
  t.memory.add_file(windows + "\\notepad.exe", "");
  t.memory.set_environment("winbootdir", windows);
  set_defaults(t.run);
  EXPECT_EQ(t.run.settings.myeditor.view(), "");
  EXPECT_EQ(t.run.settings.openfiles, 0);
}

// The current directory with its backslash must fit current_dir whole;
// otherwise the run stops as when it cannot be read at all.
TEST(SetDefaults, CurrentDirWithoutRoomForItsBackslashStops) {
  struct Case {
    size_t length;  // of the current directory, "C:\" included
    int status;     // -1: the run goes on
    const char* guards;
  };
  const Case cases[] = {
      {254, -1, "254 bytes and the backslash fill the field"},
      {255, 1, "255 bytes leave no room for the backslash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    // "C:\" counts for three bytes, so length 254 takes 251 letters and gives 255 bytes with the
    // backslash; length 255 would need 256.
    std::string current = "C:\\" + std::string(c.length - 3, 'D');
    TestRun t({kProgram, "A.TXT"});
    t.memory.add_directory(current);
    t.memory.set_current(current);
    // Keeps -1 unless a StopRun overwrites it, so one comparison covers both outcomes.
    int status = -1;
    try {
      set_defaults(t.run);
    } catch (const StopRun& stop) {
      status = stop.status;
    }
    EXPECT_EQ(status, c.status);
    if (c.status == -1) {
      EXPECT_EQ(t.run.settings.current_dir.view(), current + "\\");
    } else {
      EXPECT_TRUE(t.memory.console_error_text().starts_with("\a\a" + sjis("カレントディレクトリを取得できませんでした.")));
      EXPECT_EQ(t.memory.commands().size(), 2u) << "the two-line log through the interpreter";
    }
  }
}

TEST(SetDefaults, DefaultEditor) {
  for (const EditorCase& c : kEditorCases) {
    SCOPED_TRACE(c.guards);
    TestRun t({kProgram, "A.TXT"});
    if (c.notepad_present) t.memory.add_file("C:\\WINDOWS\\notepad.exe", "");
    // The row with nullptr sets nothing, which differs from the last row, where the variable
    // exists with an empty value.
    if (c.variable) t.memory.set_environment(c.variable, c.value);
    set_defaults(t.run);
    EXPECT_EQ(t.run.settings.myeditor.view(), c.myeditor);
    EXPECT_EQ(t.run.settings.openfiles, c.openfiles);
  }
}

TEST(SetDefaults, WritesTheDefaults) {
  TestRun t({kProgram, "A.TXT"});
  set_defaults(t.run);
  const Settings& s = t.run.settings;
  struct Field {
    std::string_view value;
    const char* expected;
  };
  const Field fields[] = {
      {s.log_path, "ZUV-ISH.LOG"}, {s.commandlines, "OFF"}, {s.ext, "ON"},        {s.ishdir, ""},
      {s.zuvdir, ""},              {s.prefix, ""},          {s.postfix, ""},      {s.endtag, "/POST"},
      {s.starttag, "SUB:"},        {s.mailtotag, "TO:"},    {s.mailfromtag, "FROM:"},
      {s.inettag, "INET:"},        {s.decode, "/r"},        {s.encode, "/s7"},    {s.osname, "/m"},
      {s.escseq, "/n"},            {s.multivolium, "OFF"},  {s.multivolume_option, ""},
      {s.hdrcutary, ""},           {s.ishmarklines, "/t50"}, {s.myterm, ""},      {s.logdir, ""},
  };
  for (const Field& f : fields) EXPECT_EQ(f.value, f.expected);
  EXPECT_EQ(s.maxlines, 300);
  EXPECT_EQ(s.mail_mode, 0);
  EXPECT_EQ(s.internet_mode, 0);
}

TEST(SetDefaults, UsageEndsBeforeAnythingIsRead) {
  const std::vector<std::vector<std::string>> lines = {{kProgram}, {kProgram, "-?"}, {kProgram, "-?", "-x"}};
  for (const std::vector<std::string>& line : lines) {
    // The three lines have 1, 2 and 3 words, so the size tells which one failed.
    SCOPED_TRACE(line.size());
    TestRun t(line);
    // Reading the directory would end the run with status 1, so status 0 below proves the order.
    t.memory.fail_current_directory();  // not read: the usage comes first
    try {
      set_defaults(t.run);
      ADD_FAILURE() << "no stop";
    } catch (const StopRun& stop) {
      EXPECT_EQ(stop.status, 0);
    }
    EXPECT_TRUE(t.memory.console_error_text().starts_with("ZUV-ISH version 0.73"));
    EXPECT_TRUE(t.memory.commands().empty());
    // The default of endtag is "/POST", so an empty field shows that set_defaults stopped before
    // writing it.
    EXPECT_TRUE(t.run.settings.endtag.empty()) << "no default is written";
  }
}

TEST(SetDefaults, CurrentDirectoryUnreadable) {
  TestRun t({kProgram, "A.TXT"});
  t.memory.fail_current_directory();
  try {
    set_defaults(t.run);
    ADD_FAILURE() << "no stop";
  } catch (const StopRun& stop) {
    EXPECT_EQ(stop.status, 1);
  }
  std::string console = t.memory.console_error_text();
  std::string text = sjis("カレントディレクトリを取得できませんでした.: ");
  EXPECT_TRUE(console.starts_with("\a\a" + text)) << console;
  EXPECT_TRUE(console.ends_with("\n"));
  // Two bells, the fixed text and the newline are the least the message can have; more bytes mean
  // that something stands between the text and the line end.
  EXPECT_GT(console.size(), 2 + text.size() + 1) << "the system error text follows";
  // The order matters: the first command creates the log with ">", the second appends with ">>".
  std::vector<std::string> expected = {
      "echo *********** This is ZUV-ISH.LOG version 0.73 ********** >ZUV-ISH.LOG",
      sjis("echo ERROR:起動時にカレントディレクトリを取得できませんでした.>>ZUV-ISH.LOG"),
  };
  EXPECT_EQ(t.memory.commands(), expected);
}

}  // namespace
}  // namespace frontend
