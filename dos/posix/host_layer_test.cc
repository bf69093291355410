// The POSIX layer for the tests that every host layer shares.
#include "dos/posix/posix_dos.h"
#include "dos/testing/host_layer_fixture.h"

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

}  // namespace dos
