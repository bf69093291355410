#include "frontend/run/usage.h"

#include <algorithm>

#include "common/format_text.h"
#include "common/sjis.h"
#include "frontend/run/stop_run.h"
#include "frontend/run/usage_texts.h"

namespace frontend {

namespace {

constexpr size_t kUsageWidth = 64;
constexpr size_t kExtensionLength = 4;  // ".EXE"

// Lines 4 to 21; nullptr stands for a line of blanks only.
constexpr const char* kPaddedLines[] = {
    kUsageLine4,  nullptr,       kUsageLine6,  nullptr,       kUsageLine8,  kUsageLine9,
    kUsageLine10, nullptr,       kUsageLine12, kUsageLine13,  kUsageLine14, kUsageLine15,
    kUsageLine16, nullptr,       kUsageLine18, kUsageLine19,  kUsageLine20, kUsageLine21,
};

// The blanks belong to the line as written, "%s" counting two bytes, so
// lines 6 and 10 grow with the program name.
std::string padded(const char* line) {
  std::string text = line ? line : "";
  if (text.size() < kUsageWidth) text.append(kUsageWidth - text.size(), ' ');
  return text;
}

}  // namespace

std::string program_name(std::string_view program_path) {
  std::string_view rest =
      program_path.substr(0, program_path.size() - std::min(program_path.size(), kExtensionLength));
  for (size_t i = rest.size(); i-- > 0;) {
    if (rest[i] == '\\' && !common::is_second_byte_at(rest, i)) return std::string(rest.substr(i + 1));
  }
  return std::string(rest);
}

void print_usage(RunState& run) {
  if (run.program_path.empty()) throw StopRun{1};
  std::string name = program_name(run.program_path);
  std::string text = common::format_text(kUsageLine1, {name, kUsageVersion, kUsageDate});
  text += kUsageLine2;
  text += kUsageLine3;
  for (const char* line : kPaddedLines) {
    text += common::format_text(padded(line), {name});
    text += '\n';
  }
  run.dos.console_error(text);
}

void print_usage_and_end(RunState& run) {
  print_usage(run);
  throw StopRun{0};
}

}  // namespace frontend
