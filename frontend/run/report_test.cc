/*
 * Checks the reporting convention and the message catalogue over an in-memory machine. The report
 * tests build a TestRun, open the work log where the case needs one, make a report, and compare
 * the console text, the log file, error_seen and the thrown StopRun. Reports that go on and
 * reports that stop are separate types, so a variant holds either one and small visitors read the
 * fields they share; that lets one table drive both report and stop_with. Log contents are
 * compared after the log is closed, by the stop itself or by hand. The catalogue tests make no
 * report and compare constants.
 */
#include "frontend/run/report.h"

#include <gtest/gtest.h>

#include <variant>

#include "common/format_text.h"
#include "frontend/run/messages.h"
#include "frontend/run/out_of_memory.h"
#include "frontend/run/stop_run.h"
#include "frontend/run/test_support.h"

namespace frontend {
namespace {

using testing::count_bels;
using testing::sjis;
using testing::kWorkLog;
using testing::TestRun;

// Either kind of report, as the tables below list them.
using AnyKind = std::variant<ReportKind, StopKind>;

// What the catalogue lists as a report's outcome.
enum class Listed { kNone, kMark, kStop };

// The generic lambda fits both alternatives because each has a bels field; a kind added to AnyKind
// without one would not compile.
int bels_of(const AnyKind& kind) {
  return std::visit([](const auto& k) { return k.bels; }, kind);
}

ConsoleForm form_of(const AnyKind& kind) {
  return std::visit([](const auto& k) { return k.form; }, kind);
}

// StopKind has no outcome field: its type alone says that the run ends. It is tested first, so the
// std::get below cannot meet the wrong alternative.
Listed outcome_of(const AnyKind& kind) {
  if (std::holds_alternative<StopKind>(kind)) return Listed::kStop;
  return std::get<ReportKind>(kind).outcome == Outcome::kMark ? Listed::kMark : Listed::kNone;
}

// A stopping kind goes to stop_with, the others to report.
void make_report(RunState& run, const AnyKind& kind, std::string_view console_text, std::string_view log_text) {
  // stop_with leaves by throwing StopRun, so no return is needed to keep a StopKind from reaching
  // the std::get on the next line.
  if (const StopKind* stop = std::get_if<StopKind>(&kind)) stop_with(run, *stop, console_text, log_text);
  report(run, std::get<ReportKind>(kind), console_text, log_text);
}

// One report in a fresh run and what it must leave. stops is written out beside kind, so the table
// states the expectation instead of deriving it from the type.
struct ReportCase {
  AnyKind kind;
  bool log_open;
  bool stops;
  bool error_seen;
  const char* guards;
};

constexpr ReportKind kGoesOn{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kNone};
constexpr ReportKind kMarks{.bels = 2, .form = ConsoleForm::kPlain, .outcome = Outcome::kMark};

// BEL counts of 1, 2 and 3 occur, so a fixed count would fail. The stopping rows expect error_seen
// 0: a stop by itself does not mark the run.
const ReportCase kReportCases[] = {
    {kGoesOn, true, false, 0, "none: run goes on unmarked"},
    {kMarks, true, false, 1, "mark sets error_seen"},
    {StopKind{.bels = 1, .form = ConsoleForm::kPlain}, true, true, 0, "stop throws, log closed"},
    {StopKind{.bels = 3, .form = ConsoleForm::kPlain}, false, true, 0, "stop before the log is open"},
    {kMarks, false, false, 1, "no log: console only"},
};

TEST(Report, OutcomesBelsAndLogCopy) {
  for (const ReportCase& c : kReportCases) {
    SCOPED_TRACE(c.guards);
    TestRun t;
    if (c.log_open) t.run.work_log = t.memory.open(kWorkLog, dos::Mode::kWriteText);
    bool stopped = false;
    try {
      make_report(t.run, c.kind, "console\n", "log\n");
    } catch (const StopRun& stop) {
      stopped = true;
      EXPECT_EQ(stop.status, 1);
    }
    EXPECT_EQ(stopped, c.stops);
    EXPECT_EQ(t.run.error_seen, c.error_seen);
    // The BELs come first: kMarks gives "\a\aconsole\n".
    EXPECT_EQ(t.memory.console_error_text(), std::string(bels_of(c.kind), '\a') + "console\n");
    if (c.stops) {
      EXPECT_FALSE(t.run.work_log) << "a stop closes the work log";
    }
    // With no log open the report must not create the file either, and there is nothing more to
    // compare.
    if (!c.log_open) {
      EXPECT_FALSE(t.memory.exists(kWorkLog));
      continue;
    }
    // A stop has already closed and cleared the log; in the rows that go on it is still open here.
    if (t.run.work_log) t.run.work_log->close();
    // The log is open in text mode, so the "\n" of the report reaches the file as "\r\n".
    EXPECT_EQ(t.memory.file(kWorkLog), "log\r\n");
  }
}

TEST(Report, FormSAddsTheSystemErrorText) {
  TestRun t;
  // A failed open leaves the system error that the report shows.
  EXPECT_FALSE(t.memory.open("C:\\WORK\\NONE.TXT", dos::Mode::kReadText));
  // Copied before the report, whose own calls could change the last system error. The check for an
  // empty text keeps the comparison below from passing without one.
  std::string error = t.memory.last_error_text();
  ASSERT_FALSE(error.empty());
  report(t.run, {.bels = 1, .form = ConsoleForm::kSystemError, .outcome = Outcome::kNone},
         sjis("■05■ LHA.EXE が見つかりません. (解凍時)"), "");
  // The message is passed without a line end, because form S adds ": ", the error text and the
  // "\n" itself.
  EXPECT_EQ(t.memory.console_error_text(),
            "\a" + sjis("■05■ LHA.EXE が見つかりません. (解凍時)") + ": " + error + "\n");
}

TEST(Report, OpenFailureStopsWithMessage01) {
  TestRun t;
  t.run.work_log = t.memory.open(kWorkLog, dos::Mode::kWriteText);
  EXPECT_THROW(report_open_failure(t.run, "C:\\WORK\\A.TXT", "ReadOpen argv"), StopRun);
  std::string text = sjis("■01■ C:\\WORK\\A.TXT をオープンできませんでした.(ReadOpen argv)\n");
  EXPECT_EQ(t.memory.console_error_text(), "\a\a" + text);
  // The log copy carries no BELs and ends in CR LF, unlike the console copy above.
  EXPECT_EQ(t.memory.file(kWorkLog), testing::sjis_crlf(
      "■01■ C:\\WORK\\A.TXT をオープンできませんでした.(ReadOpen argv)\n"));
  EXPECT_FALSE(t.run.work_log);
}

TEST(Report, LogCommandHasTheBlank) {
  TestRun t;
  log_command(t.run, "LHA a A A.TXT");  // log not open: nothing, no crash
  t.run.work_log = t.memory.open(kWorkLog, dos::Mode::kWriteText);
  log_command(t.run, "LHA a A A.TXT");
  t.run.work_log->close();
  // The line stands there once, so the call made before the log was open left nothing to be
  // written later.
  EXPECT_EQ(t.memory.file(kWorkLog), testing::sjis_crlf("LHA a A A.TXT を発行しました.\n"));
}

// The kind of ■24■ is a stopping one, which leaves error_seen clear on its own, so out_of_memory
// has to set the mark as well as stop.
TEST(Report, OutOfMemoryMarksThenStops) {
  TestRun t;
  t.run.work_log = t.memory.open(kWorkLog, dos::Mode::kWriteText);
  EXPECT_THROW(out_of_memory(t.run), StopRun);
  EXPECT_TRUE(t.run.error_seen);
  EXPECT_FALSE(t.run.work_log);
  EXPECT_EQ(t.memory.console_error_text(), "\a\a" + sjis("■24■ ファイル名格納用メモリを確保できませんでした.\n"));
  EXPECT_EQ(t.memory.file(kWorkLog),
            testing::sjis_crlf("■24■ ファイル名格納用メモリを確保できませんでした.\n"));
}

// The catalogue as the other steps use it: number at the start, a line end
// exactly for the plain form, BELs and outcome as listed.
struct CatalogueRow {
  const char* text;
  AnyKind kind;
  const char* number;  // "■NN■"
  int bels;
  ConsoleForm form;
  Listed outcome;
};

using message_kind::P;
using message_kind::S;
constexpr Listed kN = Listed::kNone, kM = Listed::kMark, kS = Listed::kStop;

// The expected values are written out by hand beside the catalogue's constants, so a changed BEL
// count, form or outcome fails until its row agrees.
const CatalogueRow kCatalogue[] = {
    {kMsg01, kMsg01Kind, "■01■", 2, P, kS},   {kMsg02, kMsg02Kind, "■02■", 2, S, kS},
    {kMsg03, kMsg03Kind, "■03■", 2, S, kS},   {kMsg04, kMsg04Kind, "■04■", 2, P, kN},
    {kMsg05, kMsg05Kind, "■05■", 2, S, kN},   {kMsg06, kMsg06Kind, "■06■", 2, P, kM},
    {kMsg07, kMsg07Kind, "■07■", 1, S, kS},   {kMsg08a, kMsg08aKind, "■08a■", 1, S, kS},
    {kMsg08b, kMsg08bKind, "■08b■", 1, S, kS}, {kMsg09, kMsg09Kind, "■09■", 1, S, kS},
    {kMsg10, kMsg10Kind, "■10■", 2, S, kS},   {kMsg11, kMsg11Kind, "■11■", 2, S, kS},
    {kMsg12, kMsg12Kind, "■12■", 2, P, kS},   {kMsg13, kMsg13Kind, "■13■", 2, S, kS},
    {kMsg14, kMsg14Kind, "■14■", 1, P, kS},   {kMsg15, kMsg15Kind, "■15■", 2, P, kM},
    {kMsg16, kMsg16Kind, "■16■", 2, P, kM},   {kMsg17, kMsg17Kind, "■17■", 1, S, kS},
    {kMsg18, kMsg18Kind, "■18■", 2, S, kS},   {kMsg19, kMsg19Kind, "■19■", 2, S, kS},
    {kMsg20, kMsg20Kind, "■20■", 2, S, kS},   {kMsg21, kMsg21Kind, "■21■", 2, S, kS},
    {kMsg22, kMsg22Kind, "■22■", 2, P, kN},   {kMsg23, kMsg23Kind, "■23■", 2, P, kM},
    {kMsg24, kMsg24Kind, "■24■", 2, P, kS},   {kMsg25, kMsg25Kind, "■25■", 2, P, kS},
    {kMsg26, kMsg26Kind, "■26■", 3, P, kS},   {kMsg27, kMsg27Kind, "■27■", 2, P, kS},
};

TEST(Catalogue, NumbersFormsBelsOutcomes) {
  for (const CatalogueRow& row : kCatalogue) {
    SCOPED_TRACE(row.number);
    std::string_view text = row.text;
    EXPECT_TRUE(text.starts_with(sjis(row.number) + " ")) << "number and blank at the start";
    // The comparison works both ways: a P text without a line end fails, and so does an S text
    // with one, which would put the system error on a line of its own.
    EXPECT_EQ(text.ends_with('\n'), row.form == P) << "only plain texts end with a line end";
    EXPECT_EQ(bels_of(row.kind), row.bels);
    EXPECT_EQ(form_of(row.kind), row.form);
    EXPECT_EQ(outcome_of(row.kind), row.outcome);
  }
}

// Whole texts are compared, so tidying a blank or a full stop fails here. ■20■ has no line end
// because it is of form S.
TEST(Catalogue, TextsWithOddEndsAreKept) {
  // Trailing blank of ■14■, ideographic full stop of ■04■, missing stops.
  EXPECT_EQ(std::string(kMsg14), sjis("■14■ %s ファイル読み込みエラーです. \n"));
  EXPECT_EQ(std::string(kMsg04), sjis("■04■ %s 処理を追加しました。\n"));
  EXPECT_EQ(std::string(kMsg20), sjis("■20■ 指定エディタが見つかりません"));
  EXPECT_EQ(std::string(kMsgNoFileNamed), sjis("対象ファイルを指定して下さい。\n"));
}

}  // namespace
}  // namespace frontend
