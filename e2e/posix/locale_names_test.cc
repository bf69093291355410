// Japanese names between locales on Linux: the host's names are bytes, and
// a posting made in one locale must restore in any other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/user_run.h"

namespace e2e {
namespace {

// The locales a user may post or read in. An empty LC_ALL is no setting to
// the C library: with no LANG either, that is a shell where none is set.
struct Locale {
  const char* setting;
  const char* name;
};
constexpr Locale kLocales[] = {{"LC_ALL=", "no locale set"}, {"LC_ALL=C", "C"}, {"LC_ALL=C.UTF-8", "UTF-8"}};

// A posting of UTF-8 named files and its restore, each in any locale: the
// file ISH.COM writes is the one the front end looks for and unpacks, and
// the names come back in UTF-8.
TEST(JapaneseNames, PostedInAnyLocaleRestoredInAnyLocale) {
  const std::string memo = "メモ.txt";
  const std::string memo_bytes = "a memo\r\n";
  for (const Locale& posting : kLocales) {
    for (const Locale& reading : kLocales) {
      SCOPED_TRACE(std::string("posted with ") + posting.name + ", restored with " + reading.name);
      UserRun user;
      user.drive().write_file("SRC/" + memo, memo_bytes);
      user.drive().make_directory("POST");
      test_support::ProgramOutcome made = user.front_end("SRC", {memo}, {posting.setting, "ISHDIR=C:\\POST"});
      ASSERT_EQ(made.status, 0) << made.error;
      std::vector<std::string> postings = user.drive().names("POST");
      // Four bytes in code page 932, filled to eight.
      ASSERT_EQ(postings, std::vector<std::string>{"メモ____.ISH"}) << "the posting's host name in UTF-8";
      std::string text = user.drive().read_file("POST/" + postings[0]).value_or("");
      EXPECT_NE(text.find("<<< " + dos::utf8_to_cp932("メモ____.LZH")), std::string::npos)
          << "the header holds the name in code page 932, as a DOS reader expects";

      user.drive().write_file("READ/SAVED.LOG", "saved log\r\n" + text);
      user.drive().make_directory("GOT");
      test_support::ProgramOutcome restored =
          user.front_end("READ", {"SAVED.LOG"}, {reading.setting, "ZUVDIR=C:\\GOT"});
      ASSERT_EQ(restored.status, 0) << restored.error;
      std::string log = dos::cp932_to_utf8(work_log(user.drive(), "READ"));
      EXPECT_NE(log.find("はエラーを検知せず"), std::string::npos) << log;
      EXPECT_EQ(user.drive().names("GOT"), std::vector<std::string>{"メモ.TXT"}) << log;
      EXPECT_EQ(user.drive().read_file("GOT/メモ.TXT"), memo_bytes);
    }
  }
}

// A posting whose header holds a name in its host's UTF-8 bytes (made where
// names were kept byte for byte, as earlier versions did without a UTF-8
// locale) is restored and unpacked in any locale, under the name it had.
TEST(JapaneseNames, PostingWithUtfEightBytesInItsHeaderRestoresInAnyLocale) {
  const std::string memo_bytes = "a memo\r\n";
  UserRun maker;
  maker.drive().write_file("SRC/メモ.txt", memo_bytes);
  test_support::ProgramOutcome made = maker.front_end("SRC", {"メモ.txt"}, {"DOSNAMES=raw"});
  ASSERT_EQ(made.status, 0) << made.error;
  const std::string text = maker.drive().read_file("SRC/メモ__.ISH").value_or("");
  ASSERT_NE(text.find("<<< メモ__.LZH"), std::string::npos) << "UTF-8 bytes in the header";
  for (const Locale& reading : kLocales) {
    SCOPED_TRACE(std::string("restored with ") + reading.name);
    UserRun user;
    user.drive().write_file("READ/SAVED.LOG", "saved log\r\n" + text);
    user.drive().make_directory("GOT");
    test_support::ProgramOutcome restored =
        user.front_end("READ", {"SAVED.LOG"}, {reading.setting, "ZUVDIR=C:\\GOT"});
    ASSERT_EQ(restored.status, 0) << restored.error;
    std::string log = dos::cp932_to_utf8(work_log(user.drive(), "READ"));
    EXPECT_NE(log.find("はエラーを検知せず"), std::string::npos) << log;
    // The member's name is in UTF-8 bytes too, and is read the same way.
    EXPECT_EQ(user.drive().names("GOT"), std::vector<std::string>{"メモ.TXT"}) << "unpacked, the archive gone: " << log;
    EXPECT_EQ(user.drive().read_file("GOT/メモ.TXT"), memo_bytes);
  }
}

}  // namespace
}  // namespace e2e
