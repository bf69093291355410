// The Windows layer for the tests that every host layer shares, and for the
// contract that every layer keeps.
#include "dos/testing/host_layer_fixture.h"
#include "dos/testing/host_layer_under_test.h"
#include "dos/win32/win_dos.h"

namespace dos {

std::unique_ptr<DosServices> make_test_layer(const std::string& c_dir, const std::string& d_dir,
                                             std::map<std::string, std::string> environment,
                                             std::FILE* output, std::FILE* error) {
  win32::WinDosOptions options;
  options.drives = win32::parse_dos_drives("C=" + c_dir + ";D=" + d_dir, "");
  options.environment = std::move(environment);
  options.output_stream = output;
  options.error_stream = error;
  return std::make_unique<win32::WinDos>(std::move(options));
}

// LayerCaseTwinsTest is not instantiated: the system ignores case itself, so
// no folder of it holds two names that differ only in case.
INSTANTIATE_TEST_SUITE_P(Host, LayerContractTest, ::testing::Values(host_layer_factory("windows")), layer_name);

}  // namespace dos
