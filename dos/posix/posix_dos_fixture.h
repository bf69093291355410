// Test fixture: a PosixDos over two temporary folders mapped as C: and D:,
// with an environment of the test's choosing and the console captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "dos/posix/posix_dos.h"
#include "testing/temp_drive.h"
#include "testing/test_data.h"

namespace dos::posix {

class PosixDosTest : public ::testing::Test {
 protected:
  PosixDosTest() : saved_directory_(std::filesystem::current_path()) {}
  ~PosixDosTest() override {
    std::filesystem::current_path(saved_directory_);
    for (std::FILE* stream : {error_stream_, output_stream_}) {
      if (stream != nullptr) std::fclose(stream);
    }
  }

  /// A fresh layer; C: becomes current at its root.
  PosixDos& make_dos(std::map<std::string, std::string> environment = {}, bool utf8 = false) {
    PosixDosOptions options;
    options.drives = {{'C', c_.host_dir()}, {'D', d_.host_dir()}};
    options.environment = std::move(environment);
    options.console_utf8 = utf8;
    options.convert_names = convert_names_;
    options.program_dir = program_dir_;
    if (error_stream_ == nullptr) error_stream_ = std::tmpfile();
    if (output_stream_ == nullptr) output_stream_ = std::tmpfile();
    options.error_stream = error_stream_;
    options.output_stream = output_stream_;
    dos_ = std::make_unique<PosixDos>(std::move(options));
    EXPECT_TRUE(dos_->change_drive('C'));
    return *dos_;
  }

  static std::string stream_text(std::FILE* stream) { return test_support::stream_text(stream); }
  std::string console_error_text() { return stream_text(error_stream_); }
  std::string console_output_text() { return stream_text(output_stream_); }

  test_support::TempDrive c_;
  test_support::TempDrive d_;
  std::unique_ptr<PosixDos> dos_;
  /// Set before make_dos: names pass between UTF-8 and code page 932.
  bool convert_names_ = false;
  /// Set before make_dos: the folder of the running program.
  std::string program_dir_;

 private:
  std::filesystem::path saved_directory_;
  std::FILE* error_stream_ = nullptr;
  std::FILE* output_stream_ = nullptr;
};

}  // namespace dos::posix
