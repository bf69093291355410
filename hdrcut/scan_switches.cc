// The arguments and response files of the header stripper.
#include <memory>
#include <new>
#include <string>

#include "common/file_tests.h"
#include "common/format_text.h"
#include "hdrcut/hdrcut_steps.h"
#include "hdrcut/hdrcut_texts.h"

namespace hdrcut {
namespace {

// A word may straddle two blocks: it is gathered outside the read loop, so this size puts no limit
// on the length of a name.
constexpr size_t kReadBlock = 64 * 1024;

// A carriage return is not a separator. The list is opened as text, and the CR LF lists in the
// tests come out without it.
bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

// Fills run.response_names with the words of one list. On each failure after the open the names
// are cleared again, so the caller finds either a whole list or none.
Next read_list_file(HdrcutRun& run, std::string_view file_name) {
  if (run.dos.entry_kind(file_name) == dos::EntryKind::kSpecial) {
    run.dos.console_error("\a" + common::format_text(kNotOrdinaryFile, {file_name}));
    return Next::kEndFailed;
  }
  std::unique_ptr<dos::File> file = run.dos.open(file_name, dos::Mode::kReadText);
  if (!file) {
    run.dos.console_error("\a" + common::format_text(kResponseNotOpen, {file_name}));
    return Next::kEndFailed;
  }
  // Each response file read replaces the names of the one before.
  run.response_names.clear();
  try {
    std::string word;
    std::string block(kReadBlock, '\0');
    for (size_t count = file->read(block.data(), block.size()); count > 0;
         count = file->read(block.data(), block.size())) {
      for (size_t i = 0; i < count; ++i) {
        char c = block[i];
        if (!is_separator(c)) {
          // Kept whole, however long: a cut name could be another file.
          word += c;
        } else if (!word.empty()) {
          run.response_names.push_back(word);
          word.clear();
        }
      }
    }
    // A last name with no newline behind it is still in hand when the input ends.
    if (!word.empty()) run.response_names.push_back(word);
  } catch (const std::bad_alloc&) {
    run.response_names.clear();
    run.dos.console_error("\a" + std::string(kNoMemory));
    return Next::kEndNoMemory;
  }
  // Half a list would strip some files and leave others: nothing is done.
  if (file->read_failed()) {
    std::string error = run.dos.last_error_text();
    run.response_names.clear();
    run.dos.console_error("\a" + common::format_text(kResponseReadError, {file_name, error}));
    return Next::kEndFailed;
  }
  file->close();
  return Next::kGoOn;
}

// Only collects names, from left to right, and handles none. A switch therefore ends the run
// before a file is touched, wherever it stands: for "A.BIN -?" the name is stored, the usage
// printed and status 0 returned.
Next scan_switches(HdrcutRun& run, const std::vector<std::string>& arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!argument.empty() && argument.front() == '-') {
      if (argument.size() >= 2 && argument[1] == '?') {
        Next printed = print_usage(run);
        // kEndUsage rather than kGoOn, since kGoOn would let the caller strip the names gathered
        // so far.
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
