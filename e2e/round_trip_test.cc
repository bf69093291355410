// A posting made by the front end, saved into a reader's log one message
// after the other, restores into the same bytes, in every posting layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/posting_layouts.h"
#include "e2e/user_run.h"
#include "testing/host_fs_path.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

TEST(RoundTrip, PostingRestoresToTheSameBytes) {
  const std::string sjis_name = dos::utf8_to_cp932("表.TXT");
  const std::vector<std::pair<std::string, std::string>> originals = {
      {"TEXT.TXT", japanese_text()},
      {"DATA.BIN", test_support::pseudo_random(20000, 12345)},
      {sjis_name, japanese_text().substr(0, 700)},
  };
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    UserRun user;
    std::vector<std::string> names;
    for (const auto& [name, bytes] : originals) {
      user.drive().write_file("SRC/" + name, bytes);
      names.push_back(name);
    }
    user.drive().make_directory("POST");
    std::vector<std::string> settings = layout.settings;
    settings.push_back("ISHDIR=C:\\POST");
    test_support::ProgramOutcome made = user.front_end("SRC", names, settings);
    ASSERT_EQ(made.status, 0) << made.error;
    std::string made_log = work_log(user.drive(), "SRC");
    ASSERT_NE(made_log.find(dos::utf8_to_cp932("はエラーを検知せず")), std::string::npos)
        << dos::cp932_to_utf8(made_log);

    std::vector<std::string> postings = user.drive().names("POST");
    ASSERT_FALSE(postings.empty());
    EXPECT_EQ(postings.size() == 1, layout.one_file) << postings.size() << " posting files";

    // The reader's communications program saves each posting as a message.
    std::string log = "Conference room ISH, saved log\r\n";
    int number = 0;
    for (const std::string& posting : postings) {
      log += "---- message " + std::to_string(++number) + " ----\r\n";
      log += user.drive().read_file("POST/" + posting).value_or("");
      log += "\r\n";
    }
    user.drive().write_file("READ/SAVED.LOG", log);
    user.drive().make_directory("GOT");
    test_support::ProgramOutcome restored = user.front_end("READ", {"SAVED.LOG"}, {"ZUVDIR=C:\\GOT"});
    ASSERT_EQ(restored.status, 0) << restored.error;

    for (const auto& [name, bytes] : originals) {
      SCOPED_TRACE(dos::cp932_to_utf8(name));
      // Named as the host stores a name it is given (in UTF-8 on Linux),
      // whatever form the original had there.
      std::optional<std::string> got = user.drive().read_file("GOT/" + test_support::stored_name(name));
      ASSERT_TRUE(got.has_value()) << dos::cp932_to_utf8(work_log(user.drive(), "READ"));
      EXPECT_TRUE(*got == bytes) << got->size() << " bytes against " << bytes.size();
    }
  }
}

}  // namespace
}  // namespace e2e
