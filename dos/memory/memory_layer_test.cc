// The memory layer for the contract that every layer keeps: MemoryDos with
// drives C: and D:, its set-up and inspection calls as the outside view.
#include <algorithm>

#include "dos/dos_rules.h"
#include "dos/memory/memory_dos.h"
#include "dos/testing/layer_under_test.h"

namespace dos {
namespace {

// "C:\" and the relative path with '\' for '/'.
std::string dos_form(char drive, std::string_view relative) {
  std::string path{drive, ':', '\\'};
  for (char c : relative) path += c == '/' ? '\\' : c;
  return path;
}

// True when the text holds a separator of its own (not a 0x5C second byte).
bool has_separator(std::string_view text) {
  for (size_t i = 0; i < text.size(); i += char_length(text, i)) {
    if (text[i] == '\\') return true;
  }
  return false;
}

class MemoryOutside : public OutsideDrive {
 public:
  MemoryOutside(MemoryDos& dos, char drive) : dos_(dos), drive_(drive) {}
  void write_file(std::string_view relative, std::string_view bytes) override {
    dos_.add_file(dos_form(drive_, relative), bytes);
  }
  // listing() holds the names as stored, so a name in other case finds nothing.
  std::optional<std::string> read_file(std::string_view relative) override {
    if (!listed(dos_form(drive_, relative))) return std::nullopt;
    return dos_.file(dos_form(drive_, relative));
  }
  void make_directory(std::string_view relative) override { dos_.add_directory(dos_form(drive_, relative)); }
  bool exists(std::string_view relative) override {
    const std::string path = dos_form(drive_, relative);
    return listed(path) || listed(path + '\\');
  }
  std::vector<std::string> names(std::string_view relative) override {
    std::string prefix = dos_form(drive_, relative);
    if (!relative.empty()) prefix += '\\';
    std::vector<std::string> found;
    for (const std::string& line : dos_.listing()) {
      if (!line.starts_with(prefix) || line.size() == prefix.size()) continue;
      std::string name = line.substr(prefix.size());
      if (ends_in_backslash(name)) name.pop_back();
      if (!has_separator(name)) found.push_back(name);
    }
    return found;
  }
  // The store keeps the time; find is the only call that shows it.
  std::optional<int64_t> modification_time(std::string_view relative) override {
    if (!exists(relative)) return std::nullopt;
    std::vector<FoundEntry> entries = dos_.find(dos_form(drive_, relative), kDirectory | kHidden | kSystem);
    if (entries.size() != 1) return std::nullopt;
    return entries[0].mtime;
  }

 private:
  bool listed(const std::string& line) const {
    const std::vector<std::string> lines = dos_.listing();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  MemoryDos& dos_;
  char drive_;
};

class MemoryLayerUnderTest : public LayerUnderTest {
 public:
  explicit MemoryLayerUnderTest(const std::map<std::string, std::string>& environment) {
    dos_.add_drive('D');
    // Host folders of their own, so that host_path and dos_path translate.
    dos_.set_host_directory('C', "/memory/c");
    dos_.set_host_directory('D', "/memory/d");
    for (const auto& [name, value] : environment) dos_.set_environment(name, value);
  }
  DosServices& dos() override { return dos_; }
  OutsideDrive& outside(char drive) override { return drive == 'D' ? d_ : c_; }
  std::string console_output() override { return dos_.console_output_text(); }
  std::string console_error() override { return dos_.console_error_text(); }
  std::string_view console_line_end() const override { return "\n"; }

 private:
  MemoryDos dos_;
  MemoryOutside c_{dos_, 'C'};
  MemoryOutside d_{dos_, 'D'};
};

LayerFactory memory_layer_factory() {
  return {"memory", [](std::map<std::string, std::string> environment) -> std::unique_ptr<LayerUnderTest> {
            return std::make_unique<MemoryLayerUnderTest>(environment);
          }};
}

INSTANTIATE_TEST_SUITE_P(InMemory, LayerContractTest, ::testing::Values(memory_layer_factory()), layer_name);
INSTANTIATE_TEST_SUITE_P(InMemory, LayerCaseTwinsTest, ::testing::Values(memory_layer_factory()), layer_name);

}  // namespace
}  // namespace dos
