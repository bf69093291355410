// A log is never taken for a file to post: one holding a text's header from
// which nothing can be restored ends with the error line and makes no
// posting files; and a text in every encoding restores as far as its
// archive's members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

const std::string kChat = "From: member 1234 (HANDLE)  Subject: re: the file of last week\r\n"
                          "a few words about it, and the text below.\r\n";

// The text of MEMO.TXT in the sample log: its header text line and all its
// lines up to the end of the log.
std::string memo_text() {
  const std::string log = test_support::sample_conference_log();
  return log.substr(log.find("<<< MEMO.TXT"));
}

// `text` with every line that begins with '!' changed in one character, a
// different one in each: the copies of the header record no longer check,
// nor agree with each other.
std::string records_garbled(std::string text) {
  size_t changed = 0;
  for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    if (text[at] == '!') {
      char& c = text[at + 20 + changed++];
      c = c == 'Z' ? 'Y' : 'Z';
    }
    if (text.find('\n', at) == std::string::npos) break;
  }
  return text;
}

// The header text line, the header records and two data lines: the rest of
// the text is lost.
std::string cut_short(const std::string& text) {
  size_t at = 0;
  for (int line = 0; line < 6; ++line) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

std::string ending(const std::string& log) {
  const size_t last = log.rfind("\r\n", log.size() - 3);
  return log.substr(last == std::string::npos ? 0 : last + 2);
}

TEST(LogNotPosted, AHeaderWithoutARestorableTextEndsWithTheErrorLineAndPostsNothing) {
  struct Case {
    const char* guards;
    std::string log;
  };
  const Case cases[] = {
      {"the header records garbled beyond repair", kChat + records_garbled(memo_text()) + kChat},
      {"a text cut short after its header", kChat + cut_short(memo_text())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    UserRun user;
    user.drive().write_file("WORK/CONF.LOG", c.log);
    test_support::ProgramOutcome outcome = user.front_end("WORK", {"CONF.LOG"});
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    // Nothing but the log and the work log: no archive of it, no posting.
    EXPECT_EQ(user.drive().names("WORK"), (std::vector<std::string>{"CONF.LOG", "ZUV-ISH.LOG"}));
    const std::string log = work_log(user.drive(), "WORK");
    EXPECT_EQ(ending(log), dos::utf8_to_cp932("C:\\TOOLS\\ZUV-ISH.EXE 処理中に *** エラー *** を検出しました.\r\n"))
        << dos::cp932_to_utf8(log);
    EXPECT_NE(log.find("MEMO.TXT"), std::string::npos) << "the text is named";
  }
}

// A jis8 text's records begin with '#': its archive is restored, unpacked
// and deleted like any other.
TEST(LogNotPosted, AJis8TextsArchiveIsUnpackedAndDeleted) {
  UserRun user;
  user.drive().write_file("MAKE/MEMBER.TXT", "the member of the archive\r\n");
  ASSERT_EQ(user.tool("LHA.EXE", "MAKE", {"a", "J8.LZH", "MEMBER.TXT"}).status, 0);
  test_support::ProgramOutcome encoded = user.tool("ISH.COM", "MAKE", {"J8.LZH", "/s8"});
  ASSERT_EQ(encoded.status, 0) << encoded.error;
  ASSERT_NE(encoded.output.find("use jis8 ish"), std::string::npos) << encoded.output;
  user.drive().write_file("WORK/CONF.LOG", kChat + encoded.output + kChat);

  test_support::ProgramOutcome outcome = user.front_end("WORK", {"CONF.LOG"});
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(user.drive().read_file("WORK/MEMBER.TXT"), "the member of the archive\r\n");
  EXPECT_FALSE(user.drive().exists("WORK/J8.LZH")) << "the archive was an intermediate file";
  const std::string log = work_log(user.drive(), "WORK");
  EXPECT_EQ(ending(log), dos::utf8_to_cp932("C:\\TOOLS\\ZUV-ISH.EXE はエラーを検知せず(たぶん正常に)終了しました.\r\n"))
      << dos::cp932_to_utf8(log);
}

}  // namespace
}  // namespace e2e
