// The arguments and response files of the header stripper.
#include <memory>
#include <string>

#include "common/file_tests.h"
#include "common/format_text.h"
#include "hdrcut/hdrcut_steps.h"
#include "hdrcut/hdrcut_texts.h"

namespace hdrcut {
namespace {

bool is_separator(int c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

Next read_list_file(HdrcutRun& run, std::string_view file_name) {
  std::unique_ptr<dos::File> file = run.dos.open(file_name, dos::Mode::kReadText);
  if (!file) {
    run.dos.console_error("\a" + common::format_text(kResponseNotOpen, {file_name}));
    return Next::kEndFailed;
  }
  // Each response file read replaces the names of the one before.
  run.response_names.clear();
  std::string word;
  for (int c = file->read_char(); c != -1; c = file->read_char()) {
    if (!is_separator(c)) {
      // Kept whole, however long: a cut name could be another file.
      word += static_cast<char>(c);
    } else if (!word.empty()) {
      run.response_names.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) run.response_names.push_back(word);
  file->close();
  return Next::kGoOn;
}

Next scan_switches(HdrcutRun& run, const std::vector<std::string>& arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!argument.empty() && argument.front() == '-') {
      if (argument.size() >= 2 && argument[1] == '?') {
        Next printed = print_usage(run);
        return printed == Next::kGoOn ? Next::kEndUsage : printed;
      }
      run.dos.console_error("\a" +
                            common::format_text(kInvalidSwitch, {argument, kInvalidSwitchWords}));
      return Next::kEndFailed;
    }
    if (!argument.empty() && argument.front() == '@') {
      Next read = read_list_file(run, std::string_view(argument).substr(1));
      if (read != Next::kGoOn) return read;
      continue;
    }
    if (common::is_directory(run.dos, argument)) continue;
    run.names.push_back(argument);
  }
  return Next::kGoOn;
}

}  // namespace hdrcut
