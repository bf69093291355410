// hdrcut's arguments of any bytes over an in-memory folder: the input's
// first NUL-cut piece gives the arguments (one a line), the second the
// response file LIST. Whatever it strips, each file's first contents stay
// whole somewhere (as the file or as its backup), and no entry appears
// outside the folders of the files it was given.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "dos/memory/memory_dos.h"
#include "fuzz/fuzz_input.h"
#include "hdrcut/hdrcut_steps.h"

namespace {

std::string counting_bytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i & 0xFF);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = fuzz::split(fuzz::as_text(data, size), '\0', 2);
  std::vector<std::string> arguments = {"C:\\BIN\\HDRCUT.EXE"};
  for (std::string& word : fuzz::split(parts[0], '\n', 32)) arguments.push_back(std::move(word));

  dos::MemoryDos dos;
  dos.add_directory("C:\\MAC\\SUB");
  dos.add_device("C:\\MAC\\DEV");
  const std::map<std::string, std::string> originals = {
      {"C:\\MAC\\PIC.BIN", counting_bytes(300)},
      {"C:\\OTHER\\O.BIN", counting_bytes(200)},
      {"C:\\MAC\\SHORT.BIN", counting_bytes(100)},
      {"C:\\MAC\\X MEMO.BIN", counting_bytes(129)},
      {"C:\\MAC\\PAGE.ZUV", std::string(640, 'z') + "\r\n" + counting_bytes(50)},
      {"C:\\MAC\\LIST", parts.size() > 1 ? parts[1] : "PIC.BIN\r\nPAGE.ZUV\r\n"},
  };
  for (const auto& [path, contents] : originals) dos.add_file(path, contents);
  dos.set_current("C:\\MAC");

  hdrcut::HdrcutRun run(dos);
  int status = hdrcut::run_hdrcut(run, arguments);
  if (status != 0 && status != 1) std::abort();

  std::vector<std::string> contents;
  for (const std::string& entry : dos.listing()) {
    if (!entry.ends_with('\\')) contents.push_back(dos.file(entry).value_or(""));
  }
  for (const auto& [path, original] : originals) {
    if (std::find(contents.begin(), contents.end(), original) == contents.end()) std::abort();
  }
  // Only the folders of the files it was given gain entries (the backups).
  for (const std::string& entry : dos.listing()) {
    if (!entry.starts_with("C:\\MAC\\") && !entry.starts_with("C:\\OTHER\\") && entry != "C:\\") {
      std::abort();
    }
  }
  return 0;
}
