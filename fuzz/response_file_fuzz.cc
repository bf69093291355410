// A response file of any bytes, named by "@" on the command line: its names
// are stored whole and sorted, or the run stops; nothing is cut.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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
  // The names are the words of the file as a text stream gives it (to its
  // end mark, without CRs), each whole, in byte order.
  std::string seen(text.substr(0, text.find('\x1A')));
  std::erase(seen, '\r');
  std::vector<std::string> words;
  for (std::string& word : fuzz::split(seen, ' ', SIZE_MAX)) {
    for (std::string& w : fuzz::split(word, '\t', SIZE_MAX)) {
      for (std::string& x : fuzz::split(w, '\n', SIZE_MAX)) {
        if (!x.empty()) words.push_back(std::move(x));
      }
    }
  }
  std::sort(words.begin(), words.end());
  if (!std::equal(names.begin() + 1, names.end(), words.begin(), words.end())) std::abort();
  return 0;
}
