// The POSIX layer for the tests that every host layer shares, and for the
// contract that every layer keeps.
#include "dos/posix/posix_dos.h"
#include "dos/testing/host_layer_fixture.h"
#include "dos/testing/host_layer_under_test.h"

namespace dos {

std::unique_ptr<DosServices> make_test_layer(const std::string& c_dir, const std::string& d_dir,
                                             std::map<std::string, std::string> environment,
                                             std::FILE* output, std::FILE* error) {
  posix::PosixDosOptions options;
  options.drives = {{'C', c_dir}, {'D', d_dir}};
  options.environment = std::move(environment);
  options.output_stream = output;
  options.error_stream = error;
  return std::make_unique<posix::PosixDos>(std::move(options));
}

INSTANTIATE_TEST_SUITE_P(Host, LayerContractTest, ::testing::Values(host_layer_factory("posix")), layer_name);
// A Linux folder holds names that differ only in case side by side.
INSTANTIATE_TEST_SUITE_P(Host, LayerCaseTwinsTest, ::testing::Values(host_layer_factory("posix")), layer_name);

}  // namespace dos
