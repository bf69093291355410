// 64-bit stream positions with the Windows run-time's own calls (its long
// is 32 bits, so ftell would fail beyond 2 GiB).
#include <cstdio>

#include "dos/stdio_file.h"

namespace dos {

int64_t host_tell(std::FILE* stream) { return _ftelli64(stream); }

bool host_seek(std::FILE* stream, int64_t position) { return _fseeki64(stream, position, SEEK_SET) == 0; }

}  // namespace dos
