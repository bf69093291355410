// A response file of any bytes, named by "@" on the command line: its names
// are stored whole and sorted, or the run stops; nothing is cut.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/run/command_line.h"
#include "frontend/run/stop_run.h"
#include "fuzz/front_end_run.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = fuzz::as_text(data, size);
  fuzz::FrontEndRun f({"@LIST"});
  f.dos.add_file("C:\\WORK\\LIST", text);
  try {
    frontend::parse_command_line(f.run);
  } catch (const frontend::StopRun&) {
    return 0;
  }
  const std::vector<std::string>& names = f.run.response_list;
  if (names.empty() || names[0] != fuzz::kProgramPath) std::abort();
  if (f.run.response_count != static_cast<int16_t>(names.size())) std::abort();
  if (!std::is_sorted(names.begin() + 1, names.end())) std::abort();
  // Every name is a whole word of the file as a text stream gives it (to
  // its end mark, without CRs).
  std::string seen(text.substr(0, text.find('\x1A')));
  std::erase(seen, '\r');
  for (size_t i = 1; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name.empty() || name.find_first_of(" \t\n") != std::string::npos) std::abort();
    if (seen.find(name) == std::string::npos) std::abort();
  }
  return 0;
}
