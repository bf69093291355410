// 64-bit stream positions with the Windows run-time's own calls (its long
// is 32 bits, so ftell would fail beyond 2 GiB), and the flush to the disk.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "dos/stdio_file.h"
#include "dos/win32/wide_text.h"

namespace dos {

int64_t host_tell(std::FILE* stream) { return _ftelli64(stream); }

bool host_seek(std::FILE* stream, int64_t position) { return _fseeki64(stream, position, SEEK_SET) == 0; }

bool host_flush_to_disk(std::FILE* stream) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  return FlushFileBuffers(handle) || win32::fail_with_windows_error(GetLastError());
}

}  // namespace dos
