#include "hosts/web/in_process_programs.h"

#include <memory>

#include "dos/dos_rules.h"
#include "frontend/run/run_sequence.h"
#include "frontend/run/run_state.h"
#include "frontend/run/stop_run.h"
#include "hdrcut/hdrcut_run.h"
#include "hdrcut/hdrcut_steps.h"
#include "tools/command/command_interpreter.h"
#include "tools/ish/ish_command.h"
#include "tools/lha/lha_command.h"

namespace web {
namespace {

constexpr const char* kDriveHostDir = "/dos/c";

// A program's standard output: the console, or the file a redirection names
// (made afresh, or appended to with ">>"). Opened before the program runs,
// as the interpreter opens it before the start.
class StandardOutput {
 public:
  StandardOutput(dos::DosServices& services, const dos::ProgramRun& run) : services_(services) {
    if (run.output_path.empty()) return;
    redirected_ = true;
    file_ = services.open(run.output_path, run.append_output ? dos::Mode::kAppendBinary : dos::Mode::kWriteBinary);
  }
  bool opened() const { return !redirected_ || file_ != nullptr; }
  bool write(std::string_view bytes) {
    if (!redirected_) {
      services_.console_output(bytes);
      return true;
    }
    return file_ != nullptr && file_->write(bytes);
  }
  bool close() { return file_ == nullptr || file_->close(); }

 private:
  dos::DosServices& services_;
  bool redirected_ = false;
  std::unique_ptr<dos::File> file_;
};

using Program = int (*)(dos::DosServices& services, const dos::ProgramRun& run, StandardOutput& output);

int run_ish(dos::DosServices& services, const dos::ProgramRun& run, StandardOutput& output) {
  return ish::run_ish(services, run.arguments, [&output](std::string_view bytes) { return output.write(bytes); });
}

// LHA matches member names against its patterns itself: it gets the words
// as typed, wildcards unexpanded, as its start-up takes them.
int run_lha(dos::DosServices& services, const dos::ProgramRun& run, StandardOutput& output) {
  std::vector<std::string> words;
  for (const dos::TailWord& word : dos::split_command_tail(run.command_tail)) words.push_back(word.text);
  return lzh::run_lha(services, words, [&output](std::string_view bytes) { return output.write(bytes); });
}

std::vector<std::string> with_program(const dos::ProgramRun& run) {
  std::vector<std::string> arguments = {run.program};
  arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
  return arguments;
}

int run_hdrcut(dos::DosServices& services, const dos::ProgramRun& run, StandardOutput&) {
  hdrcut::HdrcutRun state(services);
  return hdrcut::run_hdrcut(state, with_program(run));
}

int run_zuv_ish(dos::DosServices& services, const dos::ProgramRun& run, StandardOutput&) {
  frontend::RunState state(services);
  state.arguments = with_program(run);
  try {
    frontend::run_sequence(state);
  } catch (const frontend::StopRun& stop) {
    return stop.status;
  }
  return 0;
}

struct ProgramFile {
  const char* word;
  const char* file;
  Program program;
};

constexpr ProgramFile kPrograms[] = {
    {"ZUV-ISH", "ZUV-ISH.EXE", run_zuv_ish},
    {"ISH", "ISH.COM", run_ish},
    {"LHA", "LHA.EXE", run_lha},
    {"HDRCUT", "HDRCUT.EXE", run_hdrcut},
};

}  // namespace

void install_programs(dos::MemoryDos& memory, dos::DosServices& services) {
  const std::string dir = kProgramDir;
  // The files only have to be there for the interpreter's lookup.
  memory.add_file(dir + "\\COMMAND.COM", "");
  for (const ProgramFile& entry : kPrograms) {
    memory.add_file(dir + "\\" + entry.file, "");
    Program program = entry.program;
    memory.on_program_run(entry.word, [&services, program](dos::MemoryDos&, const dos::ProgramRun& run) {
      StandardOutput output(services, run);
      if (!output.opened()) {
        services.console_error("File creation error\n");
        return 1;
      }
      int status = program(services, run, output);
      return output.close() ? status : 1;
    });
  }
  memory.set_interpreter(
      [&services](dos::MemoryDos&, std::string_view text) { return command::run_command_text(services, text); });
  memory.set_environment("COMSPEC", dir + "\\COMMAND.COM");
  // PATH holds host folders, as the interpreter reads it: drive C: gets a
  // host form only so that one can name C:\BIN (nothing else is a host's).
  memory.set_host_directory('C', kDriveHostDir);
  memory.set_environment("PATH", std::string(kDriveHostDir) + "/BIN");
}

int run_front_end(dos::DosServices& services, const std::vector<std::string>& arguments) {
  dos::ProgramRun run;
  run.program = std::string(kProgramDir) + "\\ZUV-ISH.EXE";
  run.arguments = arguments;
  return services.run_program(run);
}

}  // namespace web
