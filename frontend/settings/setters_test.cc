/*
 * Runs the setters directly, without key lookup or value preparation, so each value arrives
 * exactly as written here. Each table case starts from a fresh SettingsRun, lets gather() put the
 * starting values in place, then applies its steps to that one settings record and compares the
 * named fields. The longer path test also registers its own directories and editor, because there
 * the length must be the only ground for refusal. The last test covers the word search that the
 * MAIL, MES and INTERNET values depend on.
 */
#include "frontend/settings/setters.h"

#include <string>
#include <vector>

#include "frontend/settings/settings_test_harness.h"

namespace frontend {
namespace {

// The value is an owning string, so a case can build its bytes at run time, and the view handed to
// the setter stays valid for the whole call.
struct Step {
  Setter setter;
  std::string value;
};

// Steps share one settings record and run in order, so a later one sees what an earlier one left:
// ENCODE's MAIL raises the limit to 3000, and ON after it builds "/MV3000". The expected list
// names just the fields a case is about.
struct SetterCase {
  std::vector<Step> steps;
  std::vector<FieldValue> expected;
  const char* guards;
};

const std::vector<SetterCase>& setter_cases() {
  // Several expected values are simply what gather() left behind: "/s8" and "/ss /s7" are refused,
  // so encode still reads "/s7", and "on" as a first step gives "/MV300" from the starting limit
  // of 300. The twenty-digit number is wider than 64 bits, so it checks that the clamp holds even
  // where a plain conversion would overflow. In the MYTERM case 254 + 2 bytes make 256, one more
  // than the field takes, and a cut at 255 would split the last character.
  static const std::vector<SetterCase> cases = {
      {{{set_maxlines, "500"}}, {{"maxlines", "500"}, {"mail_mode", "0"}}, "a number leaves the mode"},
      {{{set_maxlines, "mail"}}, {{"maxlines", "3000"}, {"mail_mode", "1"}}, "MAIL in small letters"},
      {{{set_maxlines, "E-MAIL"}}, {{"maxlines", "3000"}, {"mail_mode", "1"}}, "MAIL inside a word"},
      {{{set_encode, "MAIL"}, {set_maxlines, "MES"}}, {{"maxlines", "300"}, {"mail_mode", "0"}}, "MES"},
      {{{set_encode, "MAIL"}, {set_maxlines, "0"}}, {{"maxlines", "300"}, {"mail_mode", "0"}}, "0 is message mode"},
      {{{set_maxlines, "-5"}}, {{"maxlines", "-5"}}, "negative limits are not refused here"},
      {{{set_maxlines, "  +42x"}}, {{"maxlines", "42"}}, "blanks, sign, digits up to another char"},
      {{{set_maxlines, "70000"}}, {{"maxlines", "32767"}}, "held at the 16-bit top"},
      {{{set_maxlines, "-99999999999999999999"}}, {{"maxlines", "-32768"}}, "held at the bottom"},
      {{{set_encode, "INTERNET MAIL"}},
       {{"encode", "/s7"}, {"internet_mode", "1"}, {"maxlines", "3000"}, {"mail_mode", "1"}}, "both words"},
      {{{set_encode, "mail mes"}}, {{"maxlines", "300"}, {"mail_mode", "0"}}, "MES after MAIL wins"},
      {{{set_encode, "/ss"}}, {{"encode", "/SS"}}, "/ss upper-cased"},
      {{{set_encode, "/s7"}}, {{"encode", "/S7"}}, "/s7 upper-cased"},
      {{{set_encode, "/s8"}}, {{"encode", "/s7"}, {"internet_mode", "0"}}, "other options never reach encode"},
      {{{set_encode, "/ss /s7"}}, {{"encode", "/s7"}}, "equality, not containment"},
      {{{set_encode, "INTERNET"}, {set_encode, "/SS"}}, {{"encode", "/SS"}, {"internet_mode", "1"}},
       "internet_mode stays once set"},
      {{{set_encode, "MESSAGE"}}, {{"maxlines", "300"}, {"mail_mode", "0"}}, "MES inside a word"},
      {{{set_osname, "mac"}}, {{"osname", "/ma"}}, "MAC"},
      {{{set_osname, "/ma"}}, {{"osname", "/MA"}}, "other text upper-cased"},
      {{{set_osname, "msdos"}}, {{"osname", "/m"}}, "MSDOS"},
      {{{set_escseq, "on"}}, {{"escseq", "/e"}}, "ON"},
      {{{set_escseq, "/e"}}, {{"escseq", "/e"}}, "an option stays"},
      {{{set_escseq, "Yes"}}, {{"escseq", "Yes"}}, "other text in its own case"},
      {{{set_escseq, "ON"}, {set_escseq, "off"}}, {{"escseq", "/n"}}, "OFF"},
      {{{set_ishmarklines, "30"}}, {{"ishmarklines", "/t30"}}, "a number"},
      {{{set_ishmarklines, "/t30"}}, {{"ishmarklines", "/t30"}}, "text unchanged"},
      {{{set_ishmarklines, "0"}}, {{"ishmarklines", "0"}}, "0 as text"},
      {{{set_ishmarklines, "-5"}}, {{"ishmarklines", "/t-5"}}, "negative number"},
      {{{set_multivolium, "on"}}, {{"multivolium", "ON"}, {"multivolume_option", "/MV300"}}, "ON"},
      {{{set_multivolium, "on"}, {set_multivolium, "yes"}}, {{"multivolium", "YES"}, {"multivolume_option", ""}},
       "anything else clears the option"},
      {{{set_encode, "MAIL"}, {set_multivolium, "ON"}}, {{"multivolume_option", "/MV3000"}}, "mail limit"},
      {{{set_logdir, "D:"}}, {{"logdir", "D:"}, {"log_path", "D:\\ZUV-ISH.LOG"}}, "bare drive"},
      {{{set_logdir, "C:\\LOGS"}, {set_logdir, "C:\\MISSING"}},
       {{"logdir", "C:\\LOGS"}, {"log_path", "C:\\LOGS\\ZUV-ISH.LOG"}}, "missing directory refused"},
      {{{set_logdir, "C:\\BIN\\VZ.COM"}}, {{"logdir", "C:\\BIN\\VZ.COM"}}, "dir_exists admits a file too"},
      {{{set_logdir, ""}}, {{"logdir", ""}, {"log_path", "ZUV-ISH.LOG"}}, "empty names no directory"},
      {{{set_ishdir, "D:X"}}, {{"ishdir", ""}}, "three characters are no bare drive"},
      {{{set_zuvdir, "C:\\WORK"}}, {{"zuvdir", "C:\\WORK"}}, "existing directory"},
      {{{set_myeditor, "C:\\BIN\\VZ.COM"}}, {{"myeditor", "C:\\BIN\\VZ.COM"}, {"openfiles", "1"}}, "raises to 1"},
      {{{set_myeditor, "notepad"}}, {{"myeditor", ""}, {"openfiles", "0"}}, "no such file here"},
      {{{set_myeditor, "C:\\BIN"}}, {{"myeditor", ""}}, "a directory is no editor"},
      {{{set_openfiles, "6"}, {set_openfiles, "4"}}, {{"openfiles", "6"}}, "never lowered"},
      {{{set_openfiles, "0"}, {set_openfiles, "-3"}, {set_openfiles, "abc"}}, {{"openfiles", "0"}}, "no change"},
      {{{set_commandlines, "on"}}, {{"commandlines", "on"}}, "stored unchanged"},
      {{{set_myterm, "NifTerm"}}, {{"myterm", "NIFTERM"}}, "upper-cased"},
      {{{set_myterm, std::string(254, 'n') + dos::utf8_to_cp932("ビ")}}, {{"myterm", std::string(254, 'N')}},
       "too long: cut before the double-byte character, no lone lead byte left"},
  };
  return cases;
}

TEST(Setters, ValuesGiveFields) {
  for (const SetterCase& c : setter_cases()) {
    SCOPED_TRACE(c.guards);
    SettingsRun s;
    // Must come before the steps: it fills in the starting values, and run later it could
    // overwrite what the setters stored.
    s.gather();
    for (const Step& step : c.steps) step.setter(s.dos, s.run.settings, step.value);
    expect_fields(s.run.settings, c.expected);
  }
}

// A directory or editor path that does not fit its field is refused whole:
// a cut path would name something else than what was tested.
TEST(Setters, OverlongPathsAreRefused) {
  const std::string fits = "C:\\" + std::string(240, 'D');       // 243 + "\ZUV-ISH.LOG" = 255
  const std::string too_long = "C:\\" + std::string(241, 'E');   // 244 + 12 = 256
  const std::string editor = too_long + "\\" + std::string(20, 'F');  // 265
  SettingsRun s;
  // Both directories and the editor really exist here, so a refusal below can come from the length
  // alone and not from the existence test.
  s.dos.add_directory(fits);
  s.dos.add_directory(too_long);
  s.dos.add_file(editor, "editor");
  s.gather();
  set_logdir(s.dos, s.run.settings, fits);
  expect_fields(s.run.settings, {{"logdir", fits}, {"log_path", fits + "\\ZUV-ISH.LOG"}});
  set_logdir(s.dos, s.run.settings, too_long);
  // Both fields still hold the earlier path. The 244-byte name would fit logdir by itself, but its
  // log path would need 256 bytes, and storing one without the other would leave the two
  // disagreeing.
  expect_fields(s.run.settings, {{"logdir", fits}, {"log_path", fits + "\\ZUV-ISH.LOG"}});
  set_ishdir(s.dos, s.run.settings, too_long);  // 244 bytes fit the field
  EXPECT_EQ(s.run.settings.ishdir, too_long);
  set_myeditor(s.dos, s.run.settings, editor);
  EXPECT_EQ(s.run.settings.myeditor, "");
  // Still 0, because a refused editor must not raise the file count either.
  EXPECT_EQ(s.run.settings.openfiles, 0);
}

// The search has to step over double-byte characters whole, since a second byte can have the same
// value as an ASCII letter.
TEST(ContainsWord, StartsOnlyAtCharacterBoundaries) {
  struct Case {
    std::string text;
    bool found;
    const char* guards;
  };
  // 0x83 is a lead byte. In the third case it takes the M with it, leaving only "AIL"; in the last
  // it takes the A, and MAIL starts at the next character. The literal is split after \x83 because
  // a hex escape runs on through hex digits and would otherwise swallow the A.
  const Case cases[] = {
      {"E-MAIL", true, "inside"},
      {"MAI", false, "part of the word"},
      {std::string("\x83" "MAIL"), false, "M is the second byte of a double-byte character"},
      {std::string("\x83" "AMAIL"), true, "after a whole character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(contains_word(c.text, "MAIL"), c.found);
  }
}

}  // namespace
}  // namespace frontend
