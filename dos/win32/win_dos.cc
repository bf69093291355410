#include "dos/win32/win_dos.h"

#include <fcntl.h>
#include <io.h>

namespace dos::win32 {
namespace {

std::unique_ptr<HostPrimitives> make_host(const WinDosOptions& options) {
  WinHostOptions host;
  host.error_stream = options.error_stream;
  host.output_stream = options.output_stream;
  return std::make_unique<WinHost>(host);
}

}  // namespace

WinDos::WinDos(WinDosOptions options) : DosLayer(make_host(options), std::move(options)) {
  // The streams carry bytes: the run-time's text mode would turn each LF
  // into CR LF once more. (Only the layer's settings were moved on.)
  for (std::FILE* stream : {options.output_stream, options.error_stream}) {
    if (stream != nullptr) _setmode(_fileno(stream), _O_BINARY);
  }
}

}  // namespace dos::win32
