/*
 * Prepares a program start in two independent steps: one edits the child's environment list in
 * place, the other turns redirection names into host paths and refuses a read-only output before
 * anything is opened.
 */
#include "dos/program_run_rules.h"

#include <algorithm>
#include <cerrno>

#include "dos/dos_rules.h"

namespace dos {

void hand_on_command_tail(std::optional<std::vector<std::string>>& environment,
                          const std::function<std::vector<std::string>()>& own, std::string_view tail,
                          bool case_blind) {
  if (tail.empty()) return;
  if (!environment) environment = own();
  constexpr std::string_view kName = "CMDLINE=";
  // Removes duplicates too, leaving one entry after the push. The '=' is part of the comparison,
  // so "CMDLINE2=x" stays.
  std::erase_if(*environment, [&](const std::string& entry) {
    std::string_view start = std::string_view(entry).substr(0, kName.size());
    return case_blind ? same_name_ignoring_case(start, kName) : start == kName;
  });
  environment->push_back(std::string(kName) + std::string(tail));
}

bool redirection_host_paths(DosServices& dos, const ProgramRun& run, std::string& input,
                            std::string& output) {
  input.clear();
  output.clear();
  if (!run.input_path.empty()) {
    std::optional<std::string> host = dos.host_path(run.input_path);
    if (!host) return false;
    input = *host;
  }
  if (!run.output_path.empty()) {
    std::optional<std::string> host = dos.host_path(run.output_path);
    if (!host) return false;
    // No attributes means no objection, so a new output file passes. On refusal `input` may
    // already be filled.
    std::optional<uint8_t> existing = dos.attributes(run.output_path);
    if (existing && (*existing & kReadOnly) != 0) {
      errno = EACCES;
      return false;
    }
    output = *host;
  }
  return true;
}

}  // namespace dos
