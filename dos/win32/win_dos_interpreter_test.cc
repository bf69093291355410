// Which interpreter run_command starts on Windows when COMSPEC is unset: each
// folder in turn (the current directory, the program's own folder, PATH),
// every name in it, and only then the system's cmd.exe.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dos/win32/win_dos.h"
#include "testing/run_program.h"
#include "testing/temp_drive.h"

namespace dos::win32 {
namespace {

// The interpreters told apart by what "echo %WHO%" writes: cmd.exe puts in
// the variable, the project's COMMAND.COM writes the text as it is. The
// start-up probe stands in for an interpreter that must not be picked (it
// writes no file).
enum class Interpreter { kProject, kProbe, kFolder };

struct Placed {
  char where;  // 'c': the current directory, 'o': the program's folder, 'p': along PATH
  const char* name;
  Interpreter what;
};

struct Case {
  std::vector<Placed> placed;
  std::string written;  // OUT.TXT
  const char* guards;
};

void place(const test_support::TempDrive& folder, const Placed& p) {
  if (p.what == Interpreter::kFolder) {
    folder.make_directory(p.name);
    return;
  }
  std::string from = p.what == Interpreter::kProject ? test_support::program_path("COMMAND.COM") : ZUV_START_UP_PROBE;
  std::filesystem::copy_file(from, folder.host(p.name));
}

TEST(WinDosInterpreter, EachFolderInTurnEveryNameInItThenCmdExe) {
  const Case cases[] = {
      {{{'o', "COMMAND.COM", Interpreter::kProject}}, "%WHO%\r\n", "beside the program, without COMSPEC"},
      {{{'c', "COMMAND.EXE", Interpreter::kProject}, {'p', "COMMAND.COM", Interpreter::kProbe}},
       "%WHO%\r\n", "the second name here before the first along PATH"},
      {{{'o', "COMMAND.EXE", Interpreter::kProject}, {'p', "COMMAND.COM", Interpreter::kProbe}},
       "%WHO%\r\n", "the program's folder before PATH"},
      {{{'c', "COMMAND.COM", Interpreter::kProject}, {'o', "COMMAND.COM", Interpreter::kProbe}},
       "%WHO%\r\n", "the current directory first"},
      {{{'c', "COMMAND.COM", Interpreter::kFolder}, {'p', "COMMAND.COM", Interpreter::kProject}},
       "%WHO%\r\n", "a folder of that name is passed over"},
      {{}, "cmd.exe\r\n", "none anywhere: the system's cmd.exe"},
  };
  const std::filesystem::path saved = std::filesystem::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    test_support::TempDrive drive;
    test_support::TempDrive own;
    test_support::TempDrive path;
    for (const Placed& p : c.placed) place(p.where == 'c' ? drive : p.where == 'o' ? own : path, p);
    std::FILE* output = std::tmpfile();
    std::FILE* error = std::tmpfile();
    {
      WinDosOptions options;
      options.drives = parse_dos_drives("C=" + drive.host_dir(), "");
      options.environment = std::map<std::string, std::string>{{"WHO", "cmd.exe"}, {"PATH", path.host_dir()}};
      options.program_dir = own.host_dir();
      options.output_stream = output;
      options.error_stream = error;
      WinDos dos(std::move(options));
      ASSERT_TRUE(dos.change_drive('C'));
      EXPECT_EQ(dos.run_command("echo %WHO%> OUT.TXT"), 0);
    }
    std::filesystem::current_path(saved);
    std::fclose(output);
    std::fclose(error);
    EXPECT_EQ(drive.read_file("OUT.TXT"), c.written);
  }
}

}  // namespace
}  // namespace dos::win32
