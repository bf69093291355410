// The state of one run of the header stripper, built by its main and passed
// to every step.
#pragma once

#include <string>
#include <vector>

#include "dos/dos_services.h"

namespace hdrcut {

struct HdrcutRun {
  explicit HdrcutRun(dos::DosServices& services) : dos(services) {}

  dos::DosServices& dos;
  std::string program_path;
  std::vector<std::string> names;           // name arguments, in command-line order
  std::vector<std::string> response_names;  // of the last response file read, in file order
};

/// What a step leaves the run to do: go on, or end with an exit status.
enum class Next {
  kGoOn,
  kEndUsage,   // the usage text was printed: exit status 0
  kEndFailed,  // a failure was reported: exit status 1
  kEndNoMemory,  // memory ran out, reported: exit status 2
};

}  // namespace hdrcut
