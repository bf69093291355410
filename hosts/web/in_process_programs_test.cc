/*
 * Drives the installed programs end to end on a memory drive and judges them by exit status, the
 * files left behind and the console text. A run starts either at the front end directly or through
 * run_command, where the interpreter looks the program up and calls its registered handler. Each
 * test builds its own Machine, so no files or environment carry over from one test to another.
 * Japanese names and text are converted to code page 932 before they meet the drive.
 */
#include "hosts/web/in_process_programs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dos/code_page.h"
#include "dos/memory/memory_dos.h"

namespace web {
namespace {

// A drive with the programs installed and C:\WORK current.
struct Machine {
  // One object serves as both the memory and the services, so no forwarding layer stands between
  // the programs and the drive.
  Machine() {
    memory.add_directory("C:\\WORK");
    memory.set_current("C:\\WORK");
    install_programs(memory, memory);
  }
  // The handlers registered at construction keep a reference to this member, so a Machine must
  // stay in place for as long as its programs run.
  dos::MemoryDos memory;
};

// A sample that cannot be opened gives an empty string and no error here; it shows only in the
// expectations of the calling test.
std::string sample(const std::string& name) {
  std::ifstream in(std::string(ZUV_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// The files of C:\WORK whose name ends in `suffix`.
std::vector<std::string> work_files(const dos::MemoryDos& memory, std::string_view suffix) {
  std::vector<std::string> found;
  for (const std::string& path : memory.listing()) {
    if (path.starts_with("C:\\WORK\\") && path.ends_with(suffix)) found.push_back(path);
  }
  return found;
}

TEST(InProcessPrograms, TheSampleLogRestoresThroughTheInterpreterAndThePrograms) {
  Machine machine;
  machine.memory.add_file("C:\\WORK\\CONF-LOG.TXT", sample("CONF-LOG.TXT"));
  EXPECT_EQ(run_front_end(machine.memory, {"CONF-LOG.TXT"}), 0);
  // Each tool ran as its own program, started by COMMAND.COM's interpreter.
  std::vector<std::string> started;
  for (const dos::ProgramRun& run : machine.memory.program_runs()) started.push_back(run.program);
  // The counts are exact, so a needless extra start of a tool fails the test just as a missing one
  // does.
  EXPECT_EQ(std::count(started.begin(), started.end(), "C:\\BIN\\ISH.COM"), 1);
  EXPECT_EQ(std::count(started.begin(), started.end(), "C:\\BIN\\LHA.EXE"), 2);
  for (const char* name : {"GPL-2", "LONG.TXT", "MEMO.TXT"}) {
    EXPECT_TRUE(machine.memory.exists(std::string("C:\\WORK\\") + name)) << name;
  }
  EXPECT_FALSE(machine.memory.exists("C:\\WORK\\GPL2.LZH"));  // unpacked and removed
  // A missing log becomes an empty string, so the search below fails without reading an empty
  // optional.
  const std::string log = machine.memory.file("C:\\WORK\\ZUV-ISH.LOG").value_or("");
  EXPECT_NE(log.find(dos::utf8_to_cp932("はエラーを検知せず(たぶん正常に)終了しました.")), std::string::npos);
}

TEST(InProcessPrograms, APostingOfTwoFilesRestoresByteForByte) {
  const std::string japanese = dos::utf8_to_cp932("日本語.TXT");
  std::string binary;
  // 7 and 256 share no factor, so every run of 256 bytes holds each byte value once (i = 37 gives
  // 259 % 256 = 3), control bytes included.
  for (int i = 0; i < 5000; ++i) binary += static_cast<char>(i * 7 % 256);
  Machine poster;
  poster.memory.add_file("C:\\WORK\\DATA.BIN", binary);
  poster.memory.add_file("C:\\WORK\\" + japanese, dos::utf8_to_cp932("漢字の行\r\n"));
  EXPECT_EQ(run_front_end(poster.memory, {"DATA.BIN", japanese}), 0);
  std::vector<std::string> postings = work_files(poster.memory, ".ISH");
  ASSERT_EQ(postings.size(), 1u);

  // A second, empty drive: the files found on it can only have come out of the posting.
  Machine reader;
  reader.memory.add_file("C:\\WORK\\POSTING.TXT", *poster.memory.file(postings[0]));
  EXPECT_EQ(run_front_end(reader.memory, {"POSTING.TXT"}), 0);
  EXPECT_EQ(reader.memory.file("C:\\WORK\\DATA.BIN"), binary);
  EXPECT_EQ(reader.memory.file("C:\\WORK\\" + japanese), dos::utf8_to_cp932("漢字の行\r\n"));
}

TEST(InProcessPrograms, StandardOutputGoesWhereTheRedirectionSendsIt) {
  Machine machine;
  machine.memory.add_file("C:\\WORK\\A.TXT", "hello\r\n");
  EXPECT_EQ(machine.memory.run_command("C:\\BIN\\LHA a A A.TXT"), 0);
  ASSERT_TRUE(machine.memory.exists("C:\\WORK\\A.LZH"));
  // Taken after the first LHA run, which may write to the console itself. It serves as the size to
  // compare with and as the offset from which the last search starts, so earlier text cannot
  // satisfy it.
  const size_t console_before = machine.memory.console_output_text().size();
  EXPECT_EQ(machine.memory.run_command("ISH A.LZH /n/s7/t50/@ > A.ISH"), 0);
  const std::string text = machine.memory.file("C:\\WORK\\A.ISH").value_or("");
  EXPECT_NE(text.find("<<<"), std::string::npos);
  EXPECT_EQ(machine.memory.run_command("ISH A.LZH /n/s7/t50/@ >> A.ISH"), 0);
  // Twice the text shows that ">>" kept the first output and that the same command gives the same
  // bytes again.
  EXPECT_EQ(machine.memory.file("C:\\WORK\\A.ISH"), text + text);
  EXPECT_EQ(machine.memory.run_command("LHA l A.LZH > LIST.TXT"), 0);
  EXPECT_NE(machine.memory.file("C:\\WORK\\LIST.TXT").value_or("").find("A.TXT"), std::string::npos);
  EXPECT_EQ(machine.memory.console_output_text().size(), console_before);
  // Without a redirection the output is the console's.
  EXPECT_EQ(machine.memory.run_command("LHA l A.LZH"), 0);
  EXPECT_NE(machine.memory.console_output_text().find("A.TXT", console_before), std::string::npos);
}

TEST(InProcessPrograms, EachProgramKeepsItsOwnExitStatus) {
  struct Case {
    const char* command;
    int status;
    const char* guards;
  };
  const Case cases[] = {
      {"ISH NOSUCH.TXT /r", 2, "ISH.COM: the input is unusable"},
      {"LHA e NOSUCH.LZH", 2, "LHA.EXE: no such archive"},
      {"HDRCUT NOSUCH.TXT", 1, "hdrcut: a name that cannot be opened"},
      {"NOSUCH", dos::kProgramNotStarted, "the interpreter finds no program"},
      {"C:\\BIN\\ZUV-ISH", 0, "the front end's usage text"},
      {"C:\\BIN\\ZUV-ISH NOSUCH.TXT", 1, "the front end stops on a missing file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    // A fresh drive for each command, so that nothing one case writes can change the status of the
    // next.
    Machine machine;
    EXPECT_EQ(machine.memory.run_command(c.command), c.status);
  }
}

}  // namespace
}  // namespace web
