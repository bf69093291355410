// The layer of the host under test over two temporary folders mapped as C:
// and D:. Each host folder supplies make_test_layer (posix/, win32/); the
// contract suite stands on it (host_layer_under_test.h), and HostLayerTest
// serves a host's own tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "dos/dos_services.h"
#include "testing/temp_drive.h"
#include "testing/test_data.h"

namespace dos {

/// The host's layer with C: and D: on the folders, only the given
/// environment, the console going to the streams.
std::unique_ptr<DosServices> make_test_layer(const std::string& c_dir, const std::string& d_dir,
                                             std::map<std::string, std::string> environment,
                                             std::FILE* output, std::FILE* error);

class HostLayerTest : public ::testing::Test {
 protected:
  HostLayerTest() : saved_directory_(std::filesystem::current_path()) {}
  ~HostLayerTest() override {
    dos_.reset();
    std::filesystem::current_path(saved_directory_);
    for (std::FILE* stream : {error_stream_, output_stream_}) {
      if (stream != nullptr) std::fclose(stream);
    }
  }

  /// A fresh layer; C: becomes current at its root.
  DosServices& make_dos(std::map<std::string, std::string> environment = {}) {
    if (error_stream_ == nullptr) error_stream_ = std::tmpfile();
    if (output_stream_ == nullptr) output_stream_ = std::tmpfile();
    dos_ = make_test_layer(c_.host_dir(), d_.host_dir(), std::move(environment), output_stream_,
                           error_stream_);
    EXPECT_TRUE(dos_->change_drive('C'));
    return *dos_;
  }

  static std::string stream_text(std::FILE* stream) { return test_support::stream_text(stream); }
  std::string console_output_text() { return stream_text(output_stream_); }
  std::string console_error_text() { return stream_text(error_stream_); }

  test_support::TempDrive c_;
  test_support::TempDrive d_;
  std::unique_ptr<DosServices> dos_;

 private:
  std::filesystem::path saved_directory_;
  std::FILE* error_stream_ = nullptr;
  std::FILE* output_stream_ = nullptr;
};

}  // namespace dos
