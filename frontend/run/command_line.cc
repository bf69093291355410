#include "frontend/run/command_line.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/file_tests.h"
#include "common/format_text.h"
#include "frontend/run/messages.h"
#include "frontend/run/out_of_memory.h"
#include "frontend/run/report.h"
#include "frontend/run/usage.h"

namespace frontend {

namespace {

constexpr size_t kWordKeep = 255;  // the word buffer holds 256 bytes

// One argument that begins with "-". Never a name, also not after "--".
void take_switch(RunState& run, const std::string& argument, bool& settings_name_given) {
  char second = argument.size() > 1 ? argument[1] : '\0';
  if (second == 'o' || second == 'O') {
    if (!run.options_ended && argument.size() > 2 && argument[2] == '=') {
      run.settings.settings_source = std::string_view(argument).substr(3);
      settings_name_given = true;
    }
  } else if (second == '-') {
    run.options_ended = true;
  } else if (second == '?') {
    print_usage_and_end(run);
  } else if (!run.options_ended) {
    std::string text = common::format_text(kMsg26, {argument, kInvalidSwitch});
    stop_with(run, kMsg26Kind, text, "");
  }
}

void store_name(RunState& run, std::string& word) {
  if (word.empty()) return;
  // The list has a fixed size; a name that does not fit is not dropped in
  // silence.
  if (run.response_list.size() >= kResponseCapacity) out_of_memory(run);
  run.response_list.push_back(word);
  word.clear();
}

}  // namespace

int16_t read_response_file(RunState& run, std::string_view name) {
  // A FIFO or device would be waited on for ever, as a named input would.
  if (run.dos.entry_kind(name) == dos::EntryKind::kSpecial) {
    std::string text = common::format_text(kMsgNotAFile, {name});
    stop_with(run, kMsgNotAFileKind, text, "");
  }
  std::unique_ptr<dos::File> file = run.dos.open(name, dos::Mode::kReadText);
  if (!file) {
    std::string text = common::format_text(kMsg27, {name});
    stop_with(run, kMsg27Kind, text, "");
  }
  // The names of a later response file replace those of an earlier one.
  run.response_list.assign(1, std::string());
  std::string word;
  for (int c = file->read_char(); c != -1; c = file->read_char()) {
    if (c == ' ' || c == '\t' || c == '\n') {
      store_name(run, word);
    } else {
      // A longer name is not cut: the cut name could be another file's.
      if (word.size() == kWordKeep) out_of_memory(run);
      word += static_cast<char>(c);
    }
  }
  store_name(run, word);
  // A list that fails part-way would run on some of its names only.
  if (file->read_failed()) {
    std::string text = common::format_text(kMsg27, {name});
    stop_with(run, kMsg27Kind, text, "");
  }
  file->close();
  // std::string compares its bytes as unsigned values, as the order wants.
  std::sort(run.response_list.begin() + 1, run.response_list.end());
  run.response_list[0] = run.program_path;
  return static_cast<int16_t>(run.response_list.size());
}

bool parse_command_line(RunState& run) {
  bool settings_name_given = false;
  int given_name_count = 0;
  for (size_t i = 1; i < run.arguments.size(); ++i) {
    const std::string& argument = run.arguments[i];
    if (argument.starts_with('-')) {
      take_switch(run, argument, settings_name_given);
    } else if (argument.starts_with('@') && !run.options_ended) {
      run.response_count = read_response_file(run, std::string_view(argument).substr(1));
      ++given_name_count;
    } else if (!common::is_directory(run.dos, argument)) {
      ++given_name_count;
    }
  }
  if (given_name_count == 0) stop_with(run, kMsgNoFileNamedKind, kMsgNoFileNamed, "");
  return settings_name_given;
}

}  // namespace frontend
