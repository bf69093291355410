/*
 * Builds the Linux host primitives from the options and hands them, with the remaining settings,
 * to the DOS rules in DosLayer.
 */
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

}  // namespace

// make_host reads only bools and stream pointers, which a move leaves unchanged, so the order in
// which the two arguments are evaluated does not matter.
PosixDos::PosixDos(PosixDosOptions options) : DosLayer(make_host(options), std::move(options)) {}

}  // namespace dos::posix
