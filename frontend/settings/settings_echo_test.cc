// The gathered settings as the work log shows them, and the log placed by
// LOGDIR.
#include <optional>
#include <string>
#include <vector>

#include "frontend/run/work_log.h"
#include "frontend/settings/settings_test_harness.h"

namespace frontend {
namespace {

// The line end is part of the searched text, so a logged line with anything extra after the
// expected words does not match.
std::string log_line(const char* utf8) { return dos::utf8_to_cp932(utf8) + "\r\n"; }

TEST(SettingsEcho, WorkLogShowsTheGatheredValues) {
  struct Case {
    const char* file;
    std::vector<std::pair<const char*, const char*>> variables;
    const char* log_at;
    std::vector<std::string> lines;
    const char* guards;
  };
  // In the second case the file raises openfiles to 5 and the variable's 3 cannot lower it. ISHDIR
  // comes from the environment, so it is upper-cased and kept although the directory is not
  // tested. In the first case the blank after "=" survives into the title prefix.
  const Case cases[] = {
      {"PREFIX = [ISH]\nENCODE=INTERNET MAIL\nMULTIVOLIUM=on\n",
       {},
       "C:\\ZUV-ISH.LOG",
       {log_line("設定は「C:\\TOOLS\\ZUV-ISH.DEF」を使用します."), log_line("タイトル前置句は「 [ISH]」です."),
        log_line("ISH作成オプションは「/s7」です."), log_line("ISHファイル制限行数は「3000」です."),
        log_line("ISH.COMマルチボリューム機能は「ON」です.")},
       "file values with the file as source"},
      {"LOGDIR=C:\\LOGS\\\nOPENFILES=5\n",
       {{"OPENFILES", "3"}, {"ISHDIR", "c:\\nowhere"}, {"SUFFIX", "[B]"}},
       "C:\\LOGS\\ZUV-ISH.LOG",
       {log_line("設定は「環境変数」を使用します."), log_line("オープンするファイル数上限は「5」です."),
        log_line("LOG出力先は「C:\\LOGS」です."), log_line("ISH出力先は「C:\\NOWHERE」です."),
        log_line("タイトル後置句は「[B]」です.")},
       "environment over file; the log lies in LOGDIR"},
      {nullptr, {}, "C:\\ZUV-ISH.LOG", {log_line("設定は「既定値」を使用します."), log_line("ISH復元対象OSは「/m」です.")},
       "the defaults"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    SettingsRun s;
    if (c.file != nullptr) s.dos.add_file(kSettingsPath, c.file);
    for (const auto& [name, value] : c.variables) s.dos.set_environment(name, value);
    s.gather();
    // Opened only after gathering, because LOGDIR decides where the log lies.
    open_work_log(s.run);
    ASSERT_TRUE(s.run.work_log);
    // Closed before the file is read back, so the checks see the finished log.
    s.run.work_log->close();
    std::optional<std::string> log = s.dos.file(c.log_at);
    ASSERT_TRUE(log.has_value());
    for (const std::string& line : c.lines) {
      // Converted back to UTF-8 so that a failure message is readable.
      EXPECT_NE(log->find(line), std::string::npos) << dos::cp932_to_utf8(line);
    }
  }
}

}  // namespace
}  // namespace frontend
