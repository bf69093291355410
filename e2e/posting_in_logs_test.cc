// A posting read over several days: each day's log holds a volume among the
// day's other messages, and the logs are named to the front end in one run,
// in any order. The file comes back whole, in both layouts of a posting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

struct Layout {
  const char* name;
  std::vector<std::string> settings;
};

const Layout kLayouts[] = {
    {"one text cut into files", {"MAXLINES=300"}},
    {"volumes made by ISH.COM", {"MAXLINES=300", "MULTIVOLIUM=ON"}},
};

// The logs, each a list of the posting files it holds (from 0), and the
// order they are named in.
struct Arrangement {
  const char* name;
  std::vector<std::vector<size_t>> logs;
  std::vector<size_t> named;
};

const Arrangement kArrangements[] = {
    {"one volume a log, named in order", {{0}, {1}, {2}, {3}}, {0, 1, 2, 3}},
    {"one volume a log, named in reverse", {{0}, {1}, {2}, {3}}, {3, 2, 1, 0}},
    {"one volume twice: a day's log saved again", {{0}, {1}, {2}, {3}, {1}}, {0, 1, 4, 2, 3}},
    {"two volumes a log, newest first", {{0, 1}, {2, 3}}, {1, 0}},
    {"the first volume twice: a log that holds the day before's too", {{0}, {0, 1}, {2}, {3}}, {0, 1, 2, 3}},
};

std::string log_name(size_t k) { return "LOG" + std::to_string(k + 1) + ".TXT"; }

// A day's log: messages of other people around each volume.
std::string day_log(UserRun& maker, const std::vector<std::string>& posting, const std::vector<size_t>& volumes,
                    size_t day) {
  std::string log = "Conference log, day " + std::to_string(day % 4 + 1) + "\r\n";
  for (size_t v : volumes) {
    log += "---- message from someone ----\r\nGood morning, everyone.\r\n\r\n";
    log += "---- message from the poster ----\r\n";
    log += maker.drive().read_file("POST/" + posting[v]).value_or("");
    log += "\r\n";
  }
  log += "---- message from someone ----\r\nThanks for the file!\r\n";
  return log;
}

struct Made {
  std::string original;
  std::vector<std::string> posting;  // file names in POST
};

Made make_posting(UserRun& maker, const Layout& layout, uint32_t seed = 2027) {
  Made made{test_support::pseudo_random(60000, seed), {}};
  maker.drive().write_file("SRC/BIG.BIN", made.original);
  maker.drive().make_directory("POST");
  std::vector<std::string> settings = layout.settings;
  settings.push_back("ISHDIR=C:\\POST");
  test_support::ProgramOutcome outcome = maker.front_end("SRC", {"BIG.BIN"}, settings);
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  made.posting = maker.drive().names("POST");
  return made;
}

TEST(PostingInLogs, A60kBPostingSpreadOverFourLogsRestoresWhole) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    UserRun maker;
    const Made made = make_posting(maker, layout);
    ASSERT_EQ(made.posting.size(), 4u) << "a posting of four files";
    for (const Arrangement& a : kArrangements) {
      SCOPED_TRACE(a.name);
      UserRun user;
      for (size_t k = 0; k < a.logs.size(); ++k) {
        // A log saved again is the same file under another name.
        const bool copy = k == 4;
        user.drive().write_file("READ/" + log_name(k),
                                day_log(maker, made.posting, a.logs[k], copy ? 1 : k));
      }
      user.drive().make_directory("GOT");
      std::vector<std::string> named;
      for (size_t k : a.named) named.push_back(log_name(k));
      test_support::ProgramOutcome restored = user.front_end("READ", named, {"ZUVDIR=C:\\GOT"});
      EXPECT_EQ(restored.status, 0) << restored.error;
      const std::string work = work_log(user.drive(), "READ");
      std::optional<std::string> got = user.drive().read_file("GOT/BIG.BIN");
      ASSERT_TRUE(got.has_value()) << dos::cp932_to_utf8(work);
      EXPECT_TRUE(*got == made.original);
      EXPECT_NE(work.find(dos::utf8_to_cp932("はエラーを検知せず")), std::string::npos) << dos::cp932_to_utf8(work);
      EXPECT_EQ(user.drive().names("GOT"), std::vector<std::string>{"BIG.BIN"}) << "the archive was deleted";
      std::vector<std::string> left = user.drive().names("READ");
      std::sort(left.begin(), left.end());
      std::vector<std::string> expected{"ZUV-ISH.LOG"};
      for (size_t k = 0; k < a.logs.size(); ++k) expected.push_back(log_name(k));
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(left, expected) << "no report file or posting left behind";
    }
  }
}

TEST(PostingInLogs, AVolumeMissingIsNamedAndMarksTheRun) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    UserRun maker;
    const Made made = make_posting(maker, layout);
    ASSERT_EQ(made.posting.size(), 4u);
    UserRun user;
    const std::vector<size_t> days{0, 1, 3};  // day 3's log was lost
    std::vector<std::string> named;
    for (size_t k : days) {
      user.drive().write_file("READ/" + log_name(k), day_log(maker, made.posting, {k}, k));
      named.push_back(log_name(k));
    }
    user.drive().make_directory("GOT");
    test_support::ProgramOutcome restored = user.front_end("READ", named, {"ZUVDIR=C:\\GOT"});
    EXPECT_EQ(restored.status, 0) << restored.error;
    const std::string work = dos::cp932_to_utf8(work_log(user.drive(), "READ"));
    EXPECT_FALSE(user.drive().exists("GOT/BIG.LZH"));
    EXPECT_FALSE(user.drive().exists("GOT/BIG.BIN"));
    EXPECT_NE(work.find("ISH.COM は BIG.LZH を復元できませんでした("), std::string::npos) << work;
    // The volumes' numbers, or in a text cut into files the lines lost.
    const char* missing = layout.settings.size() == 2 ? "volumes missing" : "lost <";
    EXPECT_NE(work.find(missing), std::string::npos) << work;
    EXPECT_NE(work.find("*** エラー ***"), std::string::npos) << work;
  }
}

// A log holding a text whose header record lines were garbled, so that the
// front end's scan cannot take it, and which is cut short: ISH.COM reads it
// all the same and fails, and the run says so.
TEST(PostingInLogs, ATextTheScanDidNotFileButIshComFailedMarksTheRun) {
  UserRun user;
  user.drive().write_file("MAKE/NOTE.LZH", test_support::pseudo_random(20000, 31));
  test_support::ProgramOutcome ish = user.tool("ISH.COM", "MAKE", {"NOTE.LZH", "/s7/n/t0/@"});
  ASSERT_EQ(ish.status, 0) << ish.error;
  std::vector<std::string> lines = test_support::lines_of(ish.output);
  ASSERT_GT(lines.size(), 40u);
  // The header record's three copies: the second and the third each
  // damaged in another place, so the first still holds.
  size_t record = 0;
  while (record < lines.size() && lines[record].rfind("!", 0) != 0) ++record;
  ASSERT_LT(record + 2, lines.size());
  lines[record + 1][10] = lines[record + 1][10] == 'A' ? 'B' : 'A';
  lines[record + 2][20] = lines[record + 2][20] == 'A' ? 'B' : 'A';
  std::string garbled = "A note I was sent:\r\n";
  for (size_t i = 0; i < lines.size() / 2; ++i) garbled += lines[i] + "\n";

  UserRun maker;
  const Made made = make_posting(maker, kLayouts[1]);
  ASSERT_EQ(made.posting.size(), 4u);
  std::string log = day_log(maker, made.posting, {0, 1, 2, 3}, 0) + garbled + "That was all.\r\n";
  user.drive().write_file("READ/LOG1.TXT", log);
  user.drive().make_directory("GOT");
  test_support::ProgramOutcome restored = user.front_end("READ", {"LOG1.TXT"}, {"ZUVDIR=C:\\GOT"});
  EXPECT_EQ(restored.status, 0) << restored.error;
  const std::string work = dos::cp932_to_utf8(work_log(user.drive(), "READ"));
  EXPECT_TRUE(user.drive().read_file("GOT/BIG.BIN") == made.original) << work;
  EXPECT_FALSE(user.drive().exists("GOT/NOTE.LZH"));
  EXPECT_NE(work.find("ISH.COM は NOTE.LZH を復元できませんでした(unexpected end of text"), std::string::npos) << work;
  EXPECT_NE(work.find("*** エラー ***"), std::string::npos) << work;
}

// Two people posted a BIG.BIN of their own, their volumes read on the same
// days: whatever is restored is one of the two whole, never a mixture, and
// the text that was not restored is reported.
TEST(PostingInLogs, TwoPostingsOfOneNameAreNeverMixed) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    UserRun first_maker, second_maker;
    const Made first = make_posting(first_maker, layout, 2027);
    const Made second = make_posting(second_maker, layout, 2028);
    ASSERT_EQ(first.posting.size(), 4u);
    ASSERT_EQ(second.posting.size(), 4u);
    UserRun user;
    std::vector<std::string> named;
    for (size_t k = 0; k < 4; ++k) {
      const std::string a = day_log(first_maker, first.posting, {k}, k);
      const std::string b = day_log(second_maker, second.posting, {k}, k);
      user.drive().write_file("READ/" + log_name(k), k % 2 == 0 ? a + b : b + a);
      named.push_back(log_name(k));
    }
    user.drive().make_directory("GOT");
    test_support::ProgramOutcome restored = user.front_end("READ", named, {"ZUVDIR=C:\\GOT"});
    EXPECT_EQ(restored.status, 0) << restored.error;
    const std::string work = dos::cp932_to_utf8(work_log(user.drive(), "READ"));
    std::optional<std::string> got = user.drive().read_file("GOT/BIG.BIN");
    if (got) {
      EXPECT_TRUE(*got == first.original || *got == second.original) << "a mixture of the two";
    }
    EXPECT_NE(work.find("ISH.COM は"), std::string::npos) << work;
    EXPECT_NE(work.find("*** エラー ***"), std::string::npos) << work;
  }
}

}  // namespace
}  // namespace e2e
