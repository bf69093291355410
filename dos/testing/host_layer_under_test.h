// The host's layer for the contract suite (layer_under_test.h): drives C:
// and D: on two temporary folders, which are also its outside view; the
// console going to temporary files. Each host folder instantiates the suite
// with host_layer_factory (posix/, win32/).
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "dos/testing/host_layer_fixture.h"
#include "dos/testing/layer_under_test.h"
#include "testing/host_fs_path.h"
#include "testing/temp_drive.h"
#include "testing/test_data.h"

namespace dos {

// Runs the contract suite's calls against a real host layer while a second path looks at the same
// two temporary folders directly. A test acts through dos() and checks through outside(), which
// goes to the folder without passing the layer, so a fault in the layer cannot hide itself.
// Console text takes a similar way round: the layer writes to two temporary files, which are read
// back as strings. The factory at the end builds a new set of folders, streams and layer on each
// call.
class TempDriveOutside : public OutsideDrive {
 public:
  void write_file(std::string_view relative, std::string_view bytes) override {
    drive_.write_file(relative, bytes);
  }
  std::optional<std::string> read_file(std::string_view relative) override {
    return drive_.read_file(relative);
  }
  void make_directory(std::string_view relative) override { drive_.make_directory(relative); }
  bool exists(std::string_view relative) override { return drive_.exists(relative); }
  std::vector<std::string> names(std::string_view relative) override { return drive_.names(relative); }
  std::optional<int64_t> modification_time(std::string_view relative) override {
    std::error_code error;
    const std::filesystem::file_time_type time =
        std::filesystem::last_write_time(test_support::host_fs_path(drive_.host(relative)), error);
    if (error) return std::nullopt;
    // Floor rounds towards the past, also before 1970: half a second before the epoch gives -1,
    // where a plain cast would give 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(time));
    return static_cast<int64_t>(seconds.time_since_epoch().count());
  }
  const std::string& host_dir() const { return drive_.host_dir(); }

 private:
  test_support::TempDrive drive_;
};

class HostLayerUnderTest : public LayerUnderTest {
 public:
  explicit HostLayerUnderTest(std::map<std::string, std::string> environment)
      : saved_directory_(std::filesystem::current_path()),
        output_(std::tmpfile()),
        error_(std::tmpfile()),
        dos_(make_test_layer(c_.host_dir(), d_.host_dir(), std::move(environment), output_, error_)) {
    EXPECT_TRUE(dos_->change_drive('C'));
  }
  ~HostLayerUnderTest() override {
    // The layer goes first, while the streams it was given are still open. The working directory
    // is put back before c_ and d_ are destroyed, which happens after this body.
    dos_.reset();
    std::filesystem::current_path(saved_directory_);
    std::fclose(output_);
    std::fclose(error_);
  }
  DosServices& dos() override { return *dos_; }
  OutsideDrive& outside(char drive) override { return drive == 'D' ? d_ : c_; }
  std::string console_output() override { return test_support::stream_text(output_); }
  std::string console_error() override { return test_support::stream_text(error_); }
  std::string_view console_line_end() const override { return "\r\n"; }

 private:
  // Declaration order is initialization order: make_test_layer needs both folders and both
  // streams, so dos_ stays last.
  std::filesystem::path saved_directory_;
  TempDriveOutside c_;
  TempDriveOutside d_;
  std::FILE* output_;
  std::FILE* error_;
  std::unique_ptr<DosServices> dos_;
};

inline LayerFactory host_layer_factory(std::string name) {
  return {std::move(name), [](std::map<std::string, std::string> environment) -> std::unique_ptr<LayerUnderTest> {
            return std::make_unique<HostLayerUnderTest>(std::move(environment));
          }};
}

}  // namespace dos
