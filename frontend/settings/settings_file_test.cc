/*
 * Feeds settings files held by an in-memory DOS through the gathering of settings and compares the
 * resulting fields with expected texts. One large table covers line syntax, missing values,
 * directory checks, line order and Shift-JIS; the tests after it cover the read buffer, the end of
 * the text and the choice of path and source. Each case uses a fresh run, so a field that no line
 * changes still shows its default, such as "/POST" for endtag. The file must be in place before
 * gather is called. The last test calls make_settings_path directly and needs no file.
 */
#include <string>
#include <vector>

#include "frontend/settings/settings_test_harness.h"

namespace frontend {
namespace {

// The literals here are UTF-8, while the settings code works on code page 932 bytes, so
// double-byte text is converted both as file content and as expected value.
std::string sjis(const char* utf8) { return dos::utf8_to_cp932(utf8); }

struct FileCase {
  std::string text;  // the settings file
  // Just the fields a case is about; the others are not compared.
  std::vector<FieldValue> expected;
  const char* guards;
};

// A function-local static, built on the first call, because the rows hold strings and vectors and
// some are converted by sjis at run time.
const std::vector<FileCase>& file_cases() {
  // next_token consumes the one separator that ends a token, which explains the blank cases. In
  // "PREFIX = [ISH]" the blank after the key is consumed, the phrase set skips "=", and the value
  // keeps its blank: " [ISH]". With two blanks before "=", the second one already starts the value
  // and "=" ends it, leaving " ".
  static const std::vector<FileCase> cases = {
      // Separators: the key set ends a key at "=", blank or tab; the phrase
      // set keeps blanks in the value.
      {"PREFIX=[ISH]\n", {{"prefix", "[ISH]"}}, "plain key=value"},
      {"PREFIX = [ISH]\n", {{"prefix", " [ISH]"}}, "blanks around = leave one leading blank"},
      {"PREFIX\t[ISH] x\n", {{"prefix", "[ISH] x"}}, "a tab as separator, inner blank kept"},
      {"PREFIX  = [ISH]\n", {{"prefix", " "}}, "two blanks: the value is the second blank"},
      {"ENCODE=/S7\n", {{"encode", "/S7"}}, "option recognised"},
      {"ENCODE = /S7\n", {{"encode", "/s7"}}, "leading blank: not the option, encode stays"},
      {"MYEDITOR C:\\BIN\\VZ.COM\n", {{"myeditor", "C:\\BIN\\VZ.COM"}, {"openfiles", "1"}},
       "a blank in place of ="},
      {"myeditor C:\\BIN\\VZ.COM\n", {{"myeditor", "C:\\BIN\\VZ.COM"}}, "key in small letters"},
      {"MYEDITOR=C:\\BIN\\VZ.COM remark here\n", {{"myeditor", "C:\\BIN\\VZ.COM"}},
       "a remark after a key-set value is ignored"},
      {"MAXLINES=500 lines\n", {{"maxlines", "500"}}, "remark after a number"},
      {"ENDTAG=/END=more\n", {{"endtag", "/END"}}, "a second = ends the value"},
      {"PREFIXES=[X]\nPREFI=[Y]\n", {{"prefix", ""}}, "keys match as whole words only"},
      {"  PREFIX=[ISH]\n", {{"prefix", "[ISH]"}}, "leading blanks before the key"},
      {"PREFIX=[ISH]\r\nENDTAG=/E\r\n", {{"prefix", "[ISH]"}, {"endtag", "/E"}}, "CR LF line ends"},
      {"PREFIX=[ISH]", {{"prefix", "[ISH]"}}, "last line without a line end"},

      // Comments, also after blanks and tabs.
      {"#PREFIX=[A]\n   # PREFIX=[B]\n\t#ENDTAG=x\nENDTAG=y\n", {{"prefix", ""}, {"endtag", "y"}},
       "comment lines, also indented"},
      {"\n   \n=\n", {{"prefix", ""}, {"endtag", "/POST"}}, "lines without a token pass over"},

      // Keys without a value.
      {"LOGDIR=C:\\LOGS\nLOGDIR\n", {{"logdir", "C:\\LOGS"}, {"log_path", "C:\\LOGS\\ZUV-ISH.LOG"}},
       "LOGDIR alone leaves logdir"},
      {"PREFIX=[A]\nPREFIX\n", {{"prefix", ""}}, "PREFIX alone empties prefix"},
      {"PREFIX=[A]\nPREFIX=\n", {{"prefix", ""}}, "PREFIX= empties prefix"},
      {"OSNAME=mac\nOSNAME\n", {{"osname", "/ma"}}, "OSNAME alone changes nothing"},
      {"ISHMARKLINES=30\nISHMARKLINES =\n", {{"ishmarklines", "/t30"}}, "ISHMARKLINES without value"},
      {"DECODE\nENDTAG\n", {{"decode", ""}, {"endtag", ""}}, "plain copies are emptied"},
      {"MAXLINES\n", {{"maxlines", "300"}, {"mail_mode", "0"}}, "MAXLINES alone: message mode"},

      // Directory keys of the file are tested and prepared.
      {"ISHDIR=C:\\NOWHERE\n", {{"ishdir", ""}}, "a missing directory is refused"},
      {"ISHDIR=c:\\work\\\n", {{"ishdir", "C:\\WORK"}}, "upper-cased, then the backslash trimmed"},
      {"ZUVDIR=d:\n", {{"zuvdir", "D:"}}, "a bare drive needs no test"},
      {"ZUVDIR=C:\\\n", {{"zuvdir", "C:"}}, "a drive root arrives as a bare drive"},
      {"LOGDIR=D:\n", {{"logdir", "D:"}, {"log_path", "D:\\ZUV-ISH.LOG"}}, "log_path rebuilt"},
      {"LOGDIR=c:\\logs\\\n", {{"logdir", "c:\\logs"}, {"log_path", "c:\\logs\\ZUV-ISH.LOG"}},
       "LOGDIR trimmed but keeps its case"},
      {"LOGDIR=C:\\LOGS\nLOGDIR=C:\\MISSING\n", {{"logdir", "C:\\LOGS"}, {"log_path", "C:\\LOGS\\ZUV-ISH.LOG"}},
       "a refused LOGDIR leaves both fields"},
      {"MYEDITOR=C:\\BIN\\NONE.COM\n", {{"myeditor", ""}, {"openfiles", "0"}}, "editor must exist"},
      {"MYEDITOR=VZ.COM\n", {{"myeditor", ""}}, "no search path for the editor"},

      // Order inside the file.
      {"OPENFILES=5\nOPENFILES=3\n", {{"openfiles", "5"}}, "openfiles is only raised"},
      {"OPENFILES=4\nMYEDITOR=C:\\BIN\\VZ.COM\n", {{"openfiles", "4"}}, "an editor does not lower openfiles"},
      {"ENCODE=MAIL\nMAXLINES=500\n", {{"maxlines", "500"}, {"mail_mode", "1"}}, "a number after the word"},
      {"MAXLINES=500\nENCODE=MAIL\n", {{"maxlines", "3000"}, {"mail_mode", "1"}}, "the word after the number"},
      {"MAXLINES=500\nMULTIVOLIUM=ON\nMAXLINES=800\n",
       {{"multivolume_option", "/MV500"}, {"maxlines", "800"}}, "the option keeps its moment's limit"},
      {"MULTIVOLIUM=ON\nMAXLINES=800\nMULTIVOLIUM=on\n", {{"multivolume_option", "/MV800"}},
       "given again, the option takes the new limit"},
      {"POSTFIX=[A]\nSUFFIX=[B]\n", {{"postfix", "[B]"}}, "SUFFIX is a second name of POSTFIX"},
      {"SUFFIX=[B]\nPOSTFIX=[A] x\n", {{"postfix", "[A] x"}}, "the later line decides"},
      {"EXT=off\n", {{"ext", "OFF"}}, "EXT upper-cased"},
      {"MYTERM=nifterm\n", {{"myterm", "NIFTERM"}}, "MYTERM upper-cased"},
      {"ESCSEQ=on\nOSNAME=/ma\n", {{"escseq", "/e"}, {"osname", "/MA"}}, "option keys"},
      {"COMMANDLINES=on\n", {{"commandlines", "on"}}, "COMMANDLINES stored unchanged"},
      {"HDRCUTARY=.bin\nSTARTTAG=TITLE:\nMAILTOTAG=To:\nMAILFROMTAG=Fr:\nINETTAG=Net:\n",
       {{"hdrcutary", ".bin"}, {"starttag", "TITLE:"}, {"mailtotag", "To:"}, {"mailfromtag", "Fr:"},
        {"inettag", "Net:"}},
       "plain copies"},

      // Shift-JIS values.
      {sjis("PREFIX=【ソフト】 表\n"), {{"prefix", sjis("【ソフト】 表")}}, "double-byte text kept whole"},
      {sjis("ZUVDIR=C:\\DATA\\表\n"), {{"zuvdir", sjis("C:\\DATA\\表")}},
       "a final 0x5C second byte is no backslash to trim"},
  };
  return cases;
}

TEST(LoadSettingsFile, LinesGiveFields) {
  for (const FileCase& c : file_cases()) {
    SCOPED_TRACE(c.guards);
    SettingsRun s;
    s.dos.add_file(kSettingsPath, c.text);
    s.gather();
    // Once the file has been opened the path stays as the source, even for rows whose lines change
    // no field.
    EXPECT_EQ(s.run.settings.settings_source, kSettingsPath);
    expect_fields(s.run.settings, c.expected);
  }
}

// A line longer than the 1024-byte buffer is read in pieces of 1023 bytes,
// each parsed as a line: the second piece's first token is a key.
TEST(LoadSettingsFile, LongLineIsReadInPieces) {
  // 7 bytes of key and 1016 of value fill the first piece exactly, so ENDTAG begins the second.
  // The blank after TAIL ends that value and the run of b is passed over as a remark.
  std::string first = "PREFIX=" + std::string(1023 - 7, 'a');
  std::string second = "ENDTAG=TAIL " + std::string(477 - 12, 'b');
  ASSERT_EQ((first + second).size(), 1500u);
  SettingsRun s;
  s.dos.add_file(kSettingsPath, first + second + "\nMAXLINES=500\n");
  s.gather();
  // prefix keeps 79 of its 1016 bytes, as an 80-byte field leaves one byte unused by text.
  // MAXLINES shows that reading falls back into step at the next real line.
  expect_fields(s.run.settings, {{"prefix", std::string(79, 'a')},  // cut to the field
                                 {"endtag", "TAIL"},
                                 {"maxlines", "500"}});
}

TEST(LoadSettingsFile, LineOfExactlyTheBufferIsOneLine) {
  // 1023 bytes and the line end: the line end alone is the next piece.
  std::string line = "ENDTAG=" + std::string(1023 - 7 - 4, 'c') + "ENDT";
  // 7 + 1012 + 4 bytes fill the piece and leave no room for the newline. Read alone, the newline
  // holds no token and is passed over, so PREFIX is still seen as the start of its own line.
  ASSERT_EQ(line.size(), 1023u);
  SettingsRun s;
  s.dos.add_file(kSettingsPath, line + "\nPREFIX=[P]\n");
  s.gather();
  EXPECT_EQ(s.run.settings.endtag, std::string(79, 'c'));
  EXPECT_EQ(s.run.settings.prefix, "[P]");
}

TEST(LoadSettingsFile, OverlongPhraseIsCutAtAWholeCharacter) {
  // 50 double-byte characters are 100 bytes; 79 bytes would part the 40th.
  std::string katakana;
  for (int i = 0; i < 50; ++i) katakana += "ソ";
  SettingsRun s;
  s.dos.add_file(kSettingsPath, "PREFIX=" + sjis(katakana.c_str()) + "\n");
  s.gather();
  std::string kept;
  // 39 characters take 78 bytes; a further one would need 80, so whole_characters stops there and
  // the 79th byte stays unused.
  for (int i = 0; i < 39; ++i) kept += "ソ";
  EXPECT_EQ(s.run.settings.prefix, sjis(kept.c_str()));
}

TEST(LoadSettingsFile, TextEndsAtCtrlZAndNul) {
  // An array rather than a pointer, so that sizeof knows the length beyond the inner NUL; a string
  // built from a plain pointer would end at "[A]".
  static constexpr char kNulLine[] = "PREFIX=[A]\0[B]\nENDTAG=/X\n";
  struct Case {
    std::string text;
    std::vector<FieldValue> expected;
    const char* guards;
  };
  // The literal is split after \x1a because E is a hexadecimal digit and would otherwise be read
  // as part of the escape.
  const Case cases[] = {
      {std::string("PREFIX=[A]\n\x1a" "ENDTAG=/X\n"), {{"prefix", "[A]"}, {"endtag", "/POST"}}, "Ctrl-Z ends the file"},
      {std::string(kNulLine, sizeof kNulLine - 1), {{"prefix", "[A]"}, {"endtag", "/X"}},
       "a NUL ends what is seen of its line only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    SettingsRun s;
    s.dos.add_file(kSettingsPath, c.text);
    s.gather();
    expect_fields(s.run.settings, c.expected);
  }
}

TEST(SettingsFileStep, SourceAndPath) {
  struct Case {
    std::vector<std::string> arguments;
    const char* file_at;  // where a settings file is put, or nullptr
    bool directory;       // file_at is a directory instead
    std::string source;
    const char* prefix;
    const char* guards;
  };
  // ".DEF" is appended to the "-o=" name as it stands, so mine.def leads to MINE.DEF.DEF. A
  // missing file replaces the source with the defaults text, whereas a directory of that name
  // makes load_settings_step return early with the path kept.
  const Case cases[] = {
      {{"A.TXT"}, kSettingsPath, false, kSettingsPath, "[F]", "the file beside the program"},
      {{"A.TXT"}, nullptr, false, dos::utf8_to_cp932("既定値"), "", "no file: the defaults"},
      {{"-o=mine", "A.TXT"}, "C:\\TOOLS\\MINE.DEF", false, "C:\\TOOLS\\MINE.DEF", "[F]", "-o= name"},
      {{"-o=mine.def", "A.TXT"}, "C:\\TOOLS\\MINE.DEF.DEF", false, "C:\\TOOLS\\MINE.DEF.DEF", "[F]",
       "-o= name used unchanged"},
      {{"-o=mine.def", "A.TXT"}, "C:\\TOOLS\\MINE.DEF", false, dos::utf8_to_cp932("既定値"), "",
       "MINE.DEF is not what -o=mine.def names"},
      {{"A.TXT"}, kSettingsPath, true, kSettingsPath, "", "a directory: nothing read, path kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    SettingsRun s(c.arguments);
    if (c.file_at != nullptr && c.directory) s.dos.add_directory(c.file_at);
    // All files carry this same line, so a prefix of "[F]" proves that the file was read and an
    // empty one that it was not.
    if (c.file_at != nullptr && !c.directory) s.dos.add_file(c.file_at, "PREFIX=[F]\n");
    s.gather();
    EXPECT_EQ(s.run.settings.settings_source, c.source);
    EXPECT_EQ(s.run.settings.prefix, c.prefix);
  }
}

TEST(MakeSettingsPath, UpperCasesTheFormedPath) {
  struct Case {
    const char* program_path;
    const char* name;  // the "-o=" name, or nullptr
    const char* path;
  };
  // The row with "1.0" in a folder name checks that a dot in the directory is not taken for the
  // start of the extension.
  const Case cases[] = {
      {"C:\\TOOLS\\ZUV-ISH.EXE", nullptr, "C:\\TOOLS\\ZUV-ISH.DEF"},
      {"c:\\tools\\zuv-ish.exe", nullptr, "C:\\TOOLS\\ZUV-ISH.DEF"},
      {"C:\\TOOLS\\ZUV-ISH.EXE", "mine", "C:\\TOOLS\\MINE.DEF"},
      {"ZUV-ISH.EXE", nullptr, "ZUV-ISH.DEF"},
      {"C:\\OPT\\ZUV-ISH-1.0-INSTALLED-UNDER-A-LONG-PREFIX\\SHARE\\PROGRAMS\\BIN\\ZUV-ISH.EXE", nullptr,
       "C:\\OPT\\ZUV-ISH-1.0-INSTALLED-UNDER-A-LONG-PREFIX\\SHARE\\PROGRAMS\\BIN\\ZUV-ISH.DEF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program_path);
    // Left empty, since make_settings_path only forms text and looks up no file.
    dos::MemoryDos dos;
    RunState run(dos);
    run.program_path = c.program_path;
    // settings_source serves as input and output: it carries the "-o=" name into the call and
    // holds the finished path afterwards, so the name has to be set first.
    if (c.name != nullptr) run.settings.settings_source = c.name;
    make_settings_path(run, c.name != nullptr);
    EXPECT_EQ(run.settings.settings_source, c.path);
  }
}

}  // namespace
}  // namespace frontend
