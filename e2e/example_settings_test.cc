// The example settings file as shipped: used beside the front end it changes
// nothing but the named source, on any machine, and every active line is a
// key the front end knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "dos/code_page.h"
#include "e2e/user_run.h"
#include "testing/test_data.h"

namespace e2e {
namespace {

std::string example() {
  std::optional<std::string> bytes =
      test_support::read_host_file(std::string(ZUV_SOURCE_DIR) + "/samples/ZUV-ISH.DEF");
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or("");
}

TEST(ExampleSettings, EveryActiveLineIsAKnownKeyAndEveryLineIsAscii) {
  const std::set<std::string> keys = {
      "MYEDITOR", "LOGDIR",  "ISHDIR",    "ZUVDIR",      "MYTERM",  "COMMANDLINES", "OPENFILES", "EXT",
      "PREFIX",   "POSTFIX", "SUFFIX",    "ENDTAG",      "STARTTAG", "MAILTOTAG",   "MAILFROMTAG",
      "INETTAG",  "DECODE",  "ENCODE",    "MAXLINES",    "OSNAME",  "MULTIVOLIUM",  "ESCSEQ",
      "ISHMARKLINES", "HDRCUTARY"};
  std::istringstream lines(example());
  std::string line;
  int active = 0;
  while (std::getline(lines, line)) {
    for (char c : line) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << line;
    if (line.empty() || line[0] == '#') continue;
    ++active;
    EXPECT_TRUE(keys.count(line.substr(0, line.find('='))) == 1) << line;
    // No drive that a machine may lack: only the host's own paths.
    EXPECT_EQ(line.find(":\\"), std::string::npos) << line;
  }
  EXPECT_GT(active, 0);
}

// The posting's own bytes carry the time of the run, so the two runs are
// compared by the commands they issued (the options as the settings made
// them) and the posting's lines, and the example's posting must restore.
TEST(ExampleSettings, BesideTheFrontEndItGivesTheDefaultRun) {
  std::string commands[2];
  size_t posting_lines[2] = {0, 0};
  const std::string data = test_support::pseudo_random(30000, 7);
  for (int with_example = 0; with_example < 2; ++with_example) {
    SCOPED_TRACE(with_example ? "with the example" : "defaults");
    UserRun user;
    if (with_example) user.drive().write_file("TOOLS/ZUV-ISH.DEF", example());
    user.drive().write_file("SRC/DATA.BIN", data);
    test_support::ProgramOutcome made = user.front_end("SRC", {"DATA.BIN"});
    ASSERT_EQ(made.status, 0) << made.error;
    std::string log = work_log(user.drive(), "SRC");
    EXPECT_NE(log.find(dos::utf8_to_cp932("はエラーを検知せず")), std::string::npos) << dos::cp932_to_utf8(log);
    EXPECT_EQ(log.find("ZUV-ISH.DEF") != std::string::npos, with_example == 1) << dos::cp932_to_utf8(log);
    std::istringstream lines(log);
    std::string line;
    const std::string issued = dos::utf8_to_cp932("を発行しました");
    while (std::getline(lines, line)) {
      if (line.find(issued) == std::string::npos) continue;
      for (char& c : line) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      commands[with_example] += line + "\n";
    }
    std::string saved;
    for (const std::string& name : user.drive().names("SRC")) {
      if (name.find(".I") == std::string::npos) continue;
      std::string text = user.drive().read_file("SRC/" + name).value_or("");
      posting_lines[with_example] += static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
      saved += text + "\r\n";
    }
    if (with_example) {
      user.drive().write_file("READ/SAVED.LOG", saved);
      ASSERT_EQ(user.front_end("READ", {"SAVED.LOG"}).status, 0);
      EXPECT_TRUE(user.drive().read_file("READ/DATA.BIN") == data);
    }
  }
  EXPECT_FALSE(commands[0].empty());
  EXPECT_EQ(commands[0], commands[1]);
  EXPECT_GT(posting_lines[0], 0u);
  EXPECT_EQ(posting_lines[0], posting_lines[1]);
}

}  // namespace
}  // namespace e2e
