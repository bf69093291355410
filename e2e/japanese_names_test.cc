// Files with Japanese names posted and restored on a UTF-8 host: the names
// travel in Shift-JIS inside the posting and land on disk in UTF-8 again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/code_page.h"
#include "dos/dos_rules.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

struct NamesCase {
  std::vector<std::string> settings;
  bool host_names_utf8;  // the names as the host holds them
  const char* guards;
};

// The name of `folder` that matches `name` but for ASCII case (the archiver
// stores names in upper case, as DOS does); "" when none does.
std::string name_like(UserRun& user, const std::string& folder, const std::string& name) {
  for (const std::string& found : user.drive().names(folder)) {
    if (dos::same_name_ignoring_case(found, name)) return found;
  }
  return {};
}

TEST(JapaneseNames, PostedAndRestoredUnderTheirHostNames) {
  const NamesCase cases[] = {
      {{"LC_ALL=C.UTF-8"}, true, "UTF-8 locale: UTF-8 names on disk"},
      {{"LC_ALL=C.UTF-8", "DOSNAMES=raw"}, false, "DOSNAMES=raw: Shift-JIS bytes as they are"},
  };
  const std::string memo = "メモ.txt";
  const std::string table = "表.LZH";  // 0x5C as the second byte in Shift-JIS
  const std::string memo_bytes = "a memo\r\n";
  const std::string table_bytes = test_support::testdata_file("ish/FOO.LZH");
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.guards);
    std::string memo_name = c.host_names_utf8 ? memo : dos::utf8_to_cp932(memo);
    std::string table_name = c.host_names_utf8 ? table : dos::utf8_to_cp932(table);
    UserRun user;
    user.drive().write_file("SRC/" + memo_name, memo_bytes);
    user.drive().write_file("SRC/" + table_name, table_bytes);
    user.drive().make_directory("POST");
    std::vector<std::string> settings = c.settings;
    settings.push_back("ISHDIR=C:\\POST");
    test_support::ProgramOutcome made = user.front_end("SRC", {memo_name, table_name}, settings);
    ASSERT_EQ(made.status, 0) << made.error;

    // Inside the posting the archive's name is Shift-JIS, as a DOS reader expects.
    std::string log = "saved log\r\n";
    for (const std::string& posting : user.drive().names("POST")) {
      log += user.drive().read_file("POST/" + posting).value_or("") + "\r\n";
    }
    EXPECT_NE(log.find(dos::utf8_to_cp932("メモ")), std::string::npos);
    user.drive().write_file("READ/SAVED.LOG", log);
    user.drive().make_directory("GOT");
    settings = c.settings;
    settings.push_back("ZUVDIR=C:\\GOT");
    test_support::ProgramOutcome restored = user.front_end("READ", {"SAVED.LOG"}, settings);
    ASSERT_EQ(restored.status, 0) << restored.error;

    std::string got_memo = name_like(user, "GOT", memo_name);
    std::string got_table = name_like(user, "GOT", table_name);
    ASSERT_FALSE(got_memo.empty()) << dos::cp932_to_utf8(work_log(user.drive(), "READ"));
    ASSERT_FALSE(got_table.empty()) << dos::cp932_to_utf8(work_log(user.drive(), "READ"));
    EXPECT_EQ(user.drive().read_file("GOT/" + got_memo), memo_bytes);
    EXPECT_EQ(user.drive().read_file("GOT/" + got_table), table_bytes);
    EXPECT_EQ(user.drive().names("GOT").size(), 2u) << "nothing else left behind";
  }
}

}  // namespace
}  // namespace e2e
