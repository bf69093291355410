#include "dos/posix/posix_dos.h"

#include "dos/posix/posix_host.h"

namespace dos::posix {
namespace {

std::unique_ptr<HostPrimitives> make_host(const PosixDosOptions& options) {
  PosixHostOptions host;
  host.console_utf8 = options.console_utf8;
  host.convert_names = options.convert_names;
  host.error_stream = options.error_stream;
  host.output_stream = options.output_stream;
  return std::make_unique<PosixHost>(host);
}

DosLayerSettings layer_settings(PosixDosOptions& options) {
  return {std::move(options.drives), std::move(options.environment), std::move(options.program_dir)};
}

}  // namespace

PosixDos::PosixDos(PosixDosOptions options) : DosLayer(make_host(options), layer_settings(options)) {}

}  // namespace dos::posix
