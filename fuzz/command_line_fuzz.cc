// COMMAND.COM's command texts of any bytes, over an in-memory drive with a
// program on PATH and a few files: redirections, built-ins, COPY and program
// look-up. The interpreter must end with a status and never touch the
// files it was not told to write.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dos/memory/memory_dos.h"
#include "fuzz/fuzz_input.h"
#include "tools/command/command_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = fuzz::as_text(data, size);
  dos::MemoryDos dos;
  dos.add_directory("C:\\WORK");
  dos.add_file("C:\\BIN\\TOOL.EXE", "MZ");
  dos.add_file("C:\\WORK\\A.TXT", "alpha\r\n");
  dos.add_file("C:\\KEEP\\K.TXT", "kept\r\n", dos::kReadOnly);
  dos.set_current("C:\\WORK");
  dos.set_environment("PATH", "C:\\BIN;C:\\NONE");

  command::run_command_text(dos, text);

  // As COMMAND.COM gets its arguments: the same text as words after /C.
  std::vector<std::string> arguments = {"C:\\COMMAND.COM", "/C"};
  for (std::string& word : fuzz::split(text, ' ', 64)) arguments.push_back(std::move(word));
  std::optional<std::string> again = command::command_text(arguments);
  if (!again) std::abort();
  command::run_command_text(dos, *again);

  // A read-only file cannot be written over by any command.
  if (dos.file("C:\\KEEP\\K.TXT") != "kept\r\n") std::abort();
  if (dos.file("C:\\BIN\\TOOL.EXE") == std::nullopt) std::abort();
  return 0;
}
