/*
 * Sets clashing names in a fresh harness, runs report_clashes and compares console, log and error
 * mark with message texts built here. An empty zuvdir must show the current directory instead.
 * With no clash names the console stays silent and the run unmarked.
 */
#include "frontend/restore/report_clashes.h"

#include <gtest/gtest.h>

#include <string>

#include "common/format_text.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_test_support.h"
#include "frontend/restore/restore_test_texts.h"

namespace frontend {
namespace {

using testing::RestoreHarness;

struct ClashCase {
  const char* guards;
  std::string zuvdir;
  std::string shown_dir;
};

TEST(ReportClashes, AscendingWithTwoBelsAheadAndTwoEach) {
  const ClashCase cases[] = {
      {"the restore directory as set", "D:\\IN", "D:\\IN"},
      {"the current directory with its backslash", "", "C:\\WORK\\"},
  };
  for (const ClashCase& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.run.settings.zuvdir = c.zuvdir;
    h.run.lists.clash_restored_names = {"A.LZH", "B.TXT", "C.DOC"};
    report_clashes(h.run);
    std::string a = common::format_text(want::kMsg23, {c.shown_dir, "A.LZH"});
    std::string b = common::format_text(want::kMsg23, {c.shown_dir, "B.TXT"});
    std::string d = common::format_text(want::kMsg23, {c.shown_dir, "C.DOC"});
    // Two BELs open the whole report and two more precede each name, so the first text has four
    // ahead: 2 + 3 × 2 = 8. The log gets the same texts without BELs.
    EXPECT_EQ(h.dos.console_error_text(), "\a\a\a\a" + a + "\a\a" + b + "\a\a" + d);
    EXPECT_EQ(testing::count_bels(h.dos.console_error_text()), 8u);
    EXPECT_EQ(h.log(), a + b + d);
    EXPECT_TRUE(h.run.error_seen);
  }
}

TEST(ReportClashes, NothingWithoutClashes) {
  RestoreHarness h;
  report_clashes(h.run);
  EXPECT_EQ(h.dos.console_error_text(), "");
  EXPECT_FALSE(h.run.error_seen);
}

}  // namespace
}  // namespace frontend
