// The settings file beside the front end: its path, the step that tests and
// opens it, and the reading of its key and value lines.
#include "frontend/settings/settings_file.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_tests.h"
#include "common/sjis.h"
#include "common/split_path.h"
#include "common/upper_sjis.h"
#include "frontend/settings/setting_keys.h"
#include "frontend/settings/settings_texts.h"

namespace frontend {

namespace {

constexpr size_t kLineBuffer = 1024;  // a longer line is read in pieces of 1023
constexpr size_t kPathKeep = 255;
constexpr std::string_view kKeySeparators = "= \t\n";
constexpr std::string_view kPhraseSeparators = "=\t\n";

bool is_separator(char c, std::string_view separators) { return separators.find(c) != std::string_view::npos; }

// As strtok over the rest of the line from `position`: leading separators are
// skipped, the token runs to the next separator, and `position` moves past
// that separator. A double-byte character is stepped over whole.
std::optional<std::string_view> next_token(std::string_view line, size_t& position,
                                           std::string_view separators) {
  while (position < line.size() && is_separator(line[position], separators)) ++position;
  if (position >= line.size()) return std::nullopt;
  size_t start = position;
  while (position < line.size()) {
    unsigned char b = static_cast<unsigned char>(line[position]);
    bool pair = common::is_lead_byte(b) && position + 1 < line.size() &&
                common::is_second_byte(static_cast<unsigned char>(line[position + 1]));
    if (pair) {
      position += 2;
    } else if (is_separator(line[position], separators)) {
      break;
    } else {
      ++position;
    }
  }
  std::string_view token = line.substr(start, position - start);
  if (position < line.size()) ++position;
  return token;
}

void apply_settings_line(RunState& run, std::string_view line) {
  // The line buffer is a C string: a NUL byte ends what can be seen of it.
  line = line.substr(0, line.find('\0'));
  size_t position = 0;
  std::optional<std::string_view> key_token = next_token(line, position, kKeySeparators);
  if (!key_token) return;
  std::string key(*key_token);
  common::upper_sjis(key);
  if (key.starts_with('#')) return;
  const SettingKey* row = find_setting_key(key);
  if (row == nullptr) return;
  std::string_view separators = row->file_value_set == ValueSet::kPhraseSet ? kPhraseSeparators : kKeySeparators;
  std::optional<std::string_view> value = next_token(line, position, separators);
  if (!value && row->keep_when_missing) return;
  std::string prepared =
      prepare_value(host_path_as_dos(run.dos, *row, value.value_or("")), row->file_preparation);
  row->file_setter(run.dos, run.settings, prepared);
}

}  // namespace

void make_settings_path(RunState& run, bool settings_name_given) {
  // The program's folder is a host folder: no DOS length limit cuts it.
  common::PathParts parts = common::split_file_path(run.program_path);
  std::string name = settings_name_given ? run.settings.settings_source.str() : parts.name;
  std::string path = parts.drive + parts.directory + name + ".DEF";
  if (path.size() > kPathKeep) path.resize(kPathKeep);
  run.settings.settings_source = common::upper_sjis(path);
}

void load_settings_file(RunState& run, dos::File& file) {
  std::string piece;
  while (file.read_line(piece, kLineBuffer)) apply_settings_line(run, piece);
}

void load_settings_step(RunState& run) {
  std::string path = run.settings.settings_source.str();
  // A directory of that name is passed over; the echo still names the path.
  if (common::is_directory(run.dos, path)) return;
  std::unique_ptr<dos::File> file = run.dos.open(path, dos::Mode::kReadText);
  if (!file) {
    run.settings.settings_source = kSourceDefaults;
    return;
  }
  load_settings_file(run, *file);
  file->close();
}

}  // namespace frontend
