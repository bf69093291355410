/*
 * Checks which settings result when a settings file and environment variables are given alone or
 * together. Each case fills the in-memory system of a SettingsRun, calls gather and compares the
 * named fields, so the tests see the combined effect of source order, key order, value preparation
 * and setters. Later tests cover rules for both sources: an overlong directory is refused instead
 * of cut, and a host path is turned into its DOS form before it is stored.
 */
#include <string>
#include <utility>
#include <vector>

#include "frontend/settings/settings_test_harness.h"

namespace frontend {
namespace {

using Variables = std::vector<std::pair<const char*, const char*>>;

// One mix of sources and the fields to compare afterwards. Fields that a case does not list are
// not checked, so a side effect shows only when it is named in expected.
struct EnvironmentCase {
  const char* file;  // the settings file, or nullptr for none
  Variables variables;
  std::vector<FieldValue> expected;
  const char* guards;
};

const std::vector<EnvironmentCase>& environment_cases() {
  // Many rows depend on order. ENCODE=MAIL sets maxlines to 3000, which replaces the 500 from the
  // file, but a MAXLINES variable is applied after ENCODE and puts 500 back. MULTIVOLIUM builds
  // its option from maxlines at the moment it is set: from the file that is still 300, so "/MV300"
  // stays although the environment then raises maxlines to 800. OPENFILES is only ever raised, so
  // 5 from the file outlasts 3 from the environment.
  static const std::vector<EnvironmentCase> cases = {
      {nullptr, {{"ISHDIR", "C:\\NOWHERE"}}, {{"ishdir", "C:\\NOWHERE"}}, "ISHDIR taken without the test"},
      {nullptr, {{"ZUVDIR", "d:\\in\\ "}}, {{"zuvdir", "D:\\IN"}}, "trimmed, then upper-cased"},
      {"ISHDIR=C:\\NOWHERE\n", {}, {{"ishdir", ""}}, "the same ISHDIR refused from the file"},
      {nullptr, {{"LOGDIR", "C:\\NOWHERE"}}, {{"logdir", ""}, {"log_path", "ZUV-ISH.LOG"}},
       "LOGDIR keeps its test"},
      {nullptr, {{"LOGDIR", "D:\\"}}, {{"logdir", "D:"}, {"log_path", "D:\\ZUV-ISH.LOG"}}, "LOGDIR trimmed"},
      {nullptr, {{"MYEDITOR", "C:\\BIN\\VZ.COM"}, {"OPENFILES", "5"}},
       {{"myeditor", "C:\\BIN\\VZ.COM"}, {"openfiles", "5"}}, "OPENFILES with an editor"},
      {nullptr, {{"MYEDITOR", "C:\\BIN\\VZ.COM"}}, {{"openfiles", "1"}}, "an editor raises 0 to 1"},
      {"OPENFILES=5\n", {{"OPENFILES", "3"}}, {{"openfiles", "5"}}, "the environment never lowers it"},
      {"OPENFILES=3\n", {{"OPENFILES", "5"}}, {{"openfiles", "5"}}, "the larger value wins"},
      {"MAXLINES=500\n", {{"ENCODE", "MAIL"}}, {{"maxlines", "3000"}, {"mail_mode", "1"}},
       "ENCODE of the environment overrides a MAXLINES line"},
      {nullptr, {{"MAXLINES", "500"}, {"ENCODE", "MAIL"}}, {{"maxlines", "500"}, {"mail_mode", "1"}},
       "MAXLINES comes after ENCODE"},
      {nullptr, {{"MULTIVOLIUM", "on"}, {"MAXLINES", "500"}},
       {{"multivolium", "ON"}, {"multivolume_option", "/MV500"}}, "MULTIVOLIUM after MAXLINES"},
      {"MULTIVOLIUM=ON\n", {{"MAXLINES", "800"}}, {{"multivolume_option", "/MV300"}, {"maxlines", "800"}},
       "a file MULTIVOLIUM keeps the limit of its moment"},
      {nullptr, {{"POSTFIX", "[A]"}, {"SUFFIX", "[B]"}}, {{"postfix", "[B]"}}, "SUFFIX decides"},
      {"SUFFIX=[F]\n", {{"POSTFIX", "[A]"}}, {{"postfix", "[A]"}}, "variable over file"},
      {nullptr, {{"PREFIX", " [X] "}}, {{"prefix", " [X] "}}, "PREFIX not trimmed"},
      {nullptr, {{"EXT", "off"}, {"MYTERM", "nifterm"}}, {{"ext", "OFF"}, {"myterm", "NIFTERM"}},
       "EXT and MYTERM upper-cased"},
      {nullptr, {{"OSNAME", "mac"}, {"ESCSEQ", "On"}, {"ISHMARKLINES", "30"}},
       {{"osname", "/ma"}, {"escseq", "/e"}, {"ishmarklines", "/t30"}}, "option keys"},
      {nullptr, {{"COMMANDLINES", "ON"}, {"DECODE", "/r/x"}, {"HDRCUTARY", ".BIN"}},
       {{"commandlines", "ON"}, {"decode", "/r/x"}, {"hdrcutary", ".BIN"}}, "plain copies"},
      {nullptr, {{"ENDTAG", "/E"}, {"STARTTAG", "S:"}, {"MAILTOTAG", "T:"}, {"MAILFROMTAG", "F:"}, {"INETTAG", "I:"}},
       {{"endtag", "/E"}, {"starttag", "S:"}, {"mailtotag", "T:"}, {"mailfromtag", "F:"}, {"inettag", "I:"}},
       "tags"},
      {"PREFIX=[F]\n", {{"PREFIX", ""}}, {{"prefix", "[F]"}}, "an empty variable is passed over"},
      {nullptr, {{"prefix", "[x]"}}, {{"prefix", ""}}, "names are exact upper case"},
  };
  return cases;
}

TEST(ReadEnvironment, VariablesGiveFields) {
  for (const EnvironmentCase& c : environment_cases()) {
    SCOPED_TRACE(c.guards);
    SettingsRun s;
    // The file and the variables have to be in place before gather, which reads both.
    if (c.file != nullptr) s.dos.add_file(kSettingsPath, c.file);
    for (const auto& [name, value] : c.variables) s.dos.set_environment(name, value);
    s.gather();
    expect_fields(s.run.settings, c.expected);
  }
}

TEST(ReadEnvironment, SettingsSourceStates) {
  const std::string defaults = dos::utf8_to_cp932("既定値");
  const std::string environment = dos::utf8_to_cp932("環境変数");
  struct Case {
    bool file;
    Variables variables;
    std::string source;
    const char* guards;
  };
  // What counts is whether a non-empty variable was found, not what became of it. "abc" reads as 0
  // and makes set_maxlines fall back to 300, yet the source still changes; an empty ENCODE is
  // skipped and leaves the file as the source.
  const Case cases[] = {
      {true, {}, kSettingsPath, "file only"},
      {true, {{"HDRCUTARY", ".BIN"}}, environment, "file and a variable"},
      {false, {{"ISHDIR", "C:\\NOWHERE"}}, environment, "a variable only"},
      {false, {}, defaults, "neither"},
      {true, {{"ENCODE", ""}}, kSettingsPath, "an empty variable is not used"},
      {false, {{"winbootdir", "C:\\WINDOWS"}}, defaults, "winbootdir is no settings variable"},
      {false, {{"MAXLINES", "abc"}}, environment, "a value its setter reads as 0 still counts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    SettingsRun s;
    if (c.file) s.dos.add_file(kSettingsPath, "PREFIX=[F]\n");
    for (const auto& [name, value] : c.variables) s.dos.set_environment(name, value);
    s.gather();
    EXPECT_EQ(s.run.settings.settings_source, c.source);
  }
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// A directory name is taken whole or not at all, from either source: the
// upper-casing of a value must not cut it to a name that happens to exist.
TEST(SettingsSources, OverlongDirectoryIsRefusedNotCut) {
  // 3 bytes for "C:\" and 252 for the name give 255, the longest path the field can hold.
  const std::string fits = "C:\\" + std::string(252, 'D');  // 255 bytes
  const std::string too_long = fits + "D";                   // 256 bytes
  struct Case {
    const char* file;          // settings file line head, or nullptr
    const char* variable;      // environment name, or nullptr
    std::string value;
    std::vector<FieldValue> expected;
    const char* guards;
  };
  // Cutting the 256-byte name to the field would give exactly the directory that exists, so a cut
  // would pass the existence test and be stored unnoticed; an empty field shows that the length
  // was checked first. ISHDIR from the environment has no existence test, which leaves the length
  // check alone to refuse it.
  const Case cases[] = {
      {"ISHDIR=", nullptr, fits, {{"ishdir", fits}}, "255 bytes fit the field"},
      {"ZUVDIR=", nullptr, too_long, {{"zuvdir", ""}}, "256 bytes from the file: refused, not cut to the 255"},
      {nullptr, "ISHDIR", too_long, {{"ishdir", ""}}, "256 bytes from the environment: refused"},
      {nullptr, "ZUVDIR", fits, {{"zuvdir", fits}}, "255 bytes from the environment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    SettingsRun s;
    // The longer name is deliberately not created; it differs from this one by its last byte.
    s.dos.add_directory(fits);
    if (c.file != nullptr) s.dos.add_file(kSettingsPath, std::string(c.file) + c.value + "\n");
    if (c.variable != nullptr) s.dos.set_environment(c.variable, c.value);
    s.gather();
    expect_fields(s.run.settings, c.expected);
  }
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// A directory or program given as a host path means its DOS form, from
// either source; ISH.COM would take "/SRV" for a switch otherwise.
TEST(SettingsSources, HostPathsMeanTheirDosForm) {
  struct Case {
    const char* file;      // settings file line, or nullptr
    const char* variable;  // environment name, or nullptr
    const char* value;
    std::vector<FieldValue> expected;
    const char* guards;
  };
  // With /srv standing for drive C, "/srv/in" becomes "C:\in", and the upper-casing of ZUVDIR and
  // ISHDIR makes it "C:\IN". LOGDIR and MYEDITOR are not upper-cased and keep the spelling of the
  // host, although the entries were created in capitals. MYTERM needs no existing file, so its
  // path is stored without one. "/elsewhere/in" lies outside /srv, stays unconverted and fails the
  // directory test.
  const Case cases[] = {
      {"ZUVDIR=", nullptr, "/srv/in", {{"zuvdir", "C:\\IN"}}, "ZUVDIR from the file"},
      {nullptr, "ZUVDIR", " /srv/in/ ", {{"zuvdir", "C:\\IN"}}, "ZUVDIR from the environment"},
      {"ISHDIR=", nullptr, "/srv/in", {{"ishdir", "C:\\IN"}}, "ISHDIR from the file"},
      {nullptr, "ISHDIR", "/srv/in", {{"ishdir", "C:\\IN"}}, "ISHDIR from the environment"},
      {"LOGDIR=", nullptr, "/srv/in", {{"logdir", "C:\\in"}, {"log_path", "C:\\in\\ZUV-ISH.LOG"}},
       "LOGDIR keeps the host case"},
      {nullptr, "MYEDITOR", "/srv/bin/vi", {{"myeditor", "C:\\bin\\vi"}}, "an editor on the host"},
      {nullptr, "MYTERM", "/srv/bin/nifterm", {{"myterm", "C:\\BIN\\NIFTERM"}}, "MYTERM as a path"},
      {"ZUVDIR=", nullptr, "/elsewhere/in", {{"zuvdir", ""}}, "on no drive: refused as before"},
      {nullptr, "PREFIX", "/srv/in", {{"prefix", "/srv/in"}}, "only path keys are converted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    SettingsRun s;
    // Ties the host directory to the drive; without it "/srv/in" would have no DOS form to be
    // converted to.
    s.dos.set_host_directory('C', "/srv");
    s.dos.add_directory("C:\\IN");
    s.dos.add_file("C:\\BIN\\VI", "editor");
    if (c.file != nullptr) s.dos.add_file(kSettingsPath, std::string(c.file) + c.value + "\n");
    if (c.variable != nullptr) s.dos.set_environment(c.variable, c.value);
    s.gather();
    expect_fields(s.run.settings, c.expected);
  }
}

}  // namespace
}  // namespace frontend
