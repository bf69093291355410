// A front end started as C:\TOOLS\ZUV-ISH.EXE in C:\WORK over an in-memory
// drive, for the targets that feed its steps.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dos/memory/memory_dos.h"
#include "frontend/run/run_state.h"

namespace fuzz {

inline constexpr char kProgramPath[] = "C:\\TOOLS\\ZUV-ISH.EXE";

struct FrontEndRun {
  /// `words` follow the program path on the command line.
  explicit FrontEndRun(std::vector<std::string> words) {
    dos.add_file(kProgramPath, "MZ");
    dos.add_directory("C:\\WORK");
    dos.set_current("C:\\WORK");
    run.arguments.push_back(kProgramPath);
    for (std::string& word : words) run.arguments.push_back(std::move(word));
    run.program_path = kProgramPath;
    run.response_list.assign(1, std::string());
  }

  dos::MemoryDos dos;
  frontend::RunState run{dos};
};

}  // namespace fuzz
