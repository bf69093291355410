#include <string>

#include "common/format_text.h"
#include "common/sjis.h"
#include "hdrcut/hdrcut_steps.h"
#include "hdrcut/hdrcut_texts.h"

namespace hdrcut {
namespace {

// The path less its last four bytes (the dot and a three-letter
// extension), from after its last backslash; a backslash that is the second
// byte of a Japanese character does not count.
std::string program_name(std::string_view path) {
  std::string_view name = path.substr(0, path.size() >= 4 ? path.size() - 4 : 0);
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (common::is_lead_byte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
      ++i;
    } else if (name[i] == '\\') {
      start = i + 1;
    }
  }
  return std::string(name.substr(start));
}

}  // namespace

Next print_usage(HdrcutRun& run) {
  if (run.program_path.empty()) return Next::kEndFailed;
  std::string name = program_name(run.program_path);
  std::string text = common::format_text(kUsageTitle, {name, kVersion, kDate});
  text += kUsageNotice;
  text += "\n";
  text += kUsageRule;
  text += kUsageLine3;
  text += kUsageBlankLine;
  text += common::format_text(kUsageLine5, {name});
  text += common::format_text(kUsageLine6, {name});
  text += kUsageBlankLine;
  text += kUsageLine8;
  text += kUsageLine9;
  run.dos.console_error(text);
  return Next::kGoOn;
}

}  // namespace hdrcut
