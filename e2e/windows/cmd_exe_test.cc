// The Windows programs as a Windows user runs them, with the system's cmd.exe
// as COMSPEC: every command the front end issues (drive changes, cd, quoted
// names, redirections) goes through cmd.exe on real drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/code_page.h"
#include "e2e/posting_layouts.h"
#include "e2e/windows/cmd_exe_run.h"
#include "testing/test_data.h"
#include "ish/sha256_for_tests.h"

namespace e2e {
namespace {

std::string sha256(CmdExeRun& run, const std::string& relative) {
  std::optional<std::string> bytes = run.folder().read_file(relative);
  return bytes ? ish::testing_support::sha256_hex(*bytes) : std::string();
}

std::string work_log(CmdExeRun& run, const std::string& dir) {
  return run.folder().read_file(dir + "/ZUV-ISH.LOG").value_or("");
}

// The log of a run that went well ends with the clean report and holds no
// numbered message.
void expect_clean_log(const std::string& log) {
  std::string clean_end = dos::utf8_to_cp932("はエラーを検知せず(たぶん正常に)終了しました.\r\n");
  ASSERT_GE(log.size(), clean_end.size()) << dos::cp932_to_utf8(log);
  EXPECT_EQ(log.substr(log.size() - clean_end.size()), clean_end) << dos::cp932_to_utf8(log);
  EXPECT_EQ(log.find(dos::utf8_to_cp932("■")), std::string::npos) << dos::cp932_to_utf8(log);
}

using test_support::sample_files;
using test_support::SampleFile;

TEST(CmdExe, ConferenceLogRestoresItsThreeFiles) {
  CmdExeRun run;
  run.folder().write_file("WORK/CONF-LOG.TXT", test_support::sample_conference_log());
  // A restore folder with a blank: the front end must quote it for cmd.exe.
  run.folder().make_directory("MY OUT");
  test_support::ProgramOutcome outcome =
      run.tool("ZUV-ISH.EXE", "WORK", {"CONF-LOG.TXT"}, {"ZUVDIR=" + run.path("MY OUT")});
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  for (const SampleFile& file : sample_files()) {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(sha256(run, std::string("MY OUT/") + file.name), file.sha256)
        << dos::cp932_to_utf8(work_log(run, "WORK"));
  }
  EXPECT_FALSE(run.folder().exists("MY OUT/GPL2.LZH"));
  EXPECT_FALSE(run.folder().exists("MY OUT/PLAYS.LZH"));
  expect_clean_log(work_log(run, "WORK"));
}

// What the front end writes to its console, redirected to a file by cmd.exe,
// is the same code page 932 bytes that it hands to a file it is given
// directly: no conversion on the way, no doubled CR.
TEST(CmdExe, ConsoleOutputToAFileIsCodePage932) {
  CmdExeRun run;
  for (const char* dir : {"DIRECT", "REDIRECTED"}) {
    run.folder().write_file(std::string(dir) + "/CONF-LOG.TXT", test_support::sample_conference_log());
  }
  test_support::ProgramOutcome direct = run.tool("ZUV-ISH.EXE", "DIRECT", {"CONF-LOG.TXT"});
  ASSERT_EQ(direct.status, 0) << direct.error;
  std::string console = direct.output + direct.error;
  std::string where = dos::utf8_to_cp932("作業過程は ");
  std::string done = dos::utf8_to_cp932(" に出力しました.\r\n");
  EXPECT_NE(console.find(where), std::string::npos) << dos::cp932_to_utf8(console);
  EXPECT_NE(console.find(done), std::string::npos) << dos::cp932_to_utf8(console);
  EXPECT_EQ(console.find("\r\r"), std::string::npos);

  test_support::ProgramOutcome redirected =
      run.cmd("REDIRECTED", "ZUV-ISH.EXE CONF-LOG.TXT > CONSOLE.TXT 2>&1");
  ASSERT_EQ(redirected.status, 0) << redirected.error;
  std::optional<std::string> file = run.folder().read_file("REDIRECTED/CONSOLE.TXT");
  ASSERT_TRUE(file.has_value());
  // The two runs differ only in their folder's name.
  std::string expected = console;
  for (size_t at = expected.find("DIRECT"); at != std::string::npos; at = expected.find("DIRECT", at + 10)) {
    expected.replace(at, 6, "REDIRECTED");
  }
  EXPECT_EQ(*file, expected) << dos::cp932_to_utf8(*file);
}

// Posted in every layout and restored from a reader's saved log: the files
// come back byte for byte, the Shift-JIS names 表.TXT and 表.LZH (whose 95 5C
// holds a backslash byte) among them.
TEST(CmdExe, PostingsRoundTripInEveryLayout) {
  const std::vector<std::pair<std::string, std::string>> originals = {
      {"TEXT.TXT", japanese_text()},
      {"DATA.BIN", test_support::pseudo_random(20000, 12345)},
      {dos::utf8_to_cp932("表.TXT"), japanese_text().substr(0, 700)},
      {dos::utf8_to_cp932("表.LZH"), test_support::pseudo_random(3000, 99)},
  };
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    CmdExeRun run;
    std::vector<std::string> names;
    for (const auto& [name, bytes] : originals) {
      run.folder().write_file("SRC/" + name, bytes);
      names.push_back(name);
    }
    run.folder().make_directory("POST");
    std::vector<std::string> settings = layout.settings;
    settings.push_back("ISHDIR=" + run.path("POST"));
    test_support::ProgramOutcome made = run.tool("ZUV-ISH.EXE", "SRC", names, settings);
    ASSERT_EQ(made.status, 0) << made.error << dos::cp932_to_utf8(work_log(run, "SRC"));
    expect_clean_log(work_log(run, "SRC"));

    std::vector<std::string> postings = run.folder().names("POST");
    ASSERT_FALSE(postings.empty());
    EXPECT_EQ(postings.size() == 1, layout.one_file) << postings.size() << " posting files";
    std::string log = "Conference room ISH, saved log\r\n";
    int number = 0;
    for (const std::string& posting : postings) {
      log += "---- message " + std::to_string(++number) + " ----\r\n";
      log += run.folder().read_file("POST/" + posting).value_or("");
      log += "\r\n";
    }
    run.folder().write_file("READ/SAVED.LOG", log);
    run.folder().make_directory("GOT");
    test_support::ProgramOutcome restored =
        run.tool("ZUV-ISH.EXE", "READ", {"SAVED.LOG"}, {"ZUVDIR=" + run.path("GOT")});
    ASSERT_EQ(restored.status, 0) << restored.error;
    for (const auto& [name, bytes] : originals) {
      SCOPED_TRACE(dos::cp932_to_utf8(name));
      std::optional<std::string> got = run.folder().read_file("GOT/" + name);
      ASSERT_TRUE(got.has_value()) << dos::cp932_to_utf8(work_log(run, "READ"));
      EXPECT_TRUE(*got == bytes) << got->size() << " bytes against " << bytes.size();
    }
  }
}

TEST(CmdExe, MacintoshPostingLosesItsHeaderThroughHdrcut) {
  CmdExeRun run;
  const MacFile picture = macbinary_picture();
  const std::string& data = picture.data;
  const std::string& wrapped = picture.wrapped;
  run.folder().write_file("MAKE/PICTURE.BIN", wrapped);
  ASSERT_EQ(run.tool("LHA.EXE", "MAKE", {"a", "MAC", "PICTURE.BIN"}).status, 0);
  test_support::ProgramOutcome ish = run.tool("ISH.COM", "MAKE", {"MAC.LZH", "/ma/s7/n/t0/@"});
  ASSERT_EQ(ish.status, 0) << ish.error;
  run.folder().write_file("READ/MAIL.TXT", "From: someone\r\n\r\n" + ish.output + "\r\n");

  run.folder().make_directory("GOT");
  test_support::ProgramOutcome outcome =
      run.tool("ZUV-ISH.EXE", "READ", {"MAIL.TXT"}, {"ZUVDIR=" + run.path("GOT"), "HDRCUTARY=BIN"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(run.folder().read_file("GOT/PICTURE.BIN"), data) << dos::cp932_to_utf8(work_log(run, "READ"));
  EXPECT_EQ(run.folder().read_file("GOT/PICTURE.000"), wrapped);
  EXPECT_FALSE(run.folder().exists("GOT/MAC.LZH"));
}

// cmd.exe's own "not recognized" status reaches the front end as a
// program that cannot be started.
TEST(CmdExe, AMissingProgramStopsTheRun) {
  CmdExeRun run;
  std::filesystem::remove(run.folder().host("TOOLS/ISH.COM"));
  run.folder().write_file("WORK/NOTE.TXT", "a note\r\n");
  test_support::ProgramOutcome outcome = run.tool("ZUV-ISH.EXE", "WORK", {"NOTE.TXT"});
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, 1) << outcome.error;
  std::string console = dos::cp932_to_utf8(outcome.error);
  EXPECT_NE(console.find("■13■ ISH.COM が見つかりません. (作成時)"), std::string::npos) << console;
  EXPECT_EQ(run.folder().names("WORK"), (std::vector<std::string>{"NOTE.TXT", "ZUV-ISH.LOG"}));
}

}  // namespace
}  // namespace e2e
