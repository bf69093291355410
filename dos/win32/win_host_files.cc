// WinHost: opening files, and copying between them.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "dos/copy_blocks.h"
#include "dos/dos_rules.h"
#include "dos/stdio_file.h"
#include "dos/win32/wide_text.h"
#include "dos/win32/win_host.h"

namespace dos::win32 {
namespace {

struct OpenWay {
  DWORD access;
  DWORD creation;
  int flags;         // for _open_osfhandle
  const char* mode;  // for _fdopen
  bool truncate;
};

OpenWay open_way(Mode mode) {
  switch (mode) {
    case Mode::kReadText:
    case Mode::kReadBinary: return {GENERIC_READ, OPEN_EXISTING, _O_RDONLY, "rb", false};
    case Mode::kWriteText:
    case Mode::kWriteBinary: return {GENERIC_WRITE, OPEN_ALWAYS, 0, "wb", true};
    // One call that fails when anything holds the name (Windows names ignore
    // case, so a twin differing in case counts): two runs never share a file.
    case Mode::kCreateNewText:
    case Mode::kCreateNewBinary: return {GENERIC_WRITE, CREATE_NEW, 0, "wb", false};
    case Mode::kAppendText:
    case Mode::kAppendBinary: return {GENERIC_WRITE, OPEN_ALWAYS, _O_APPEND, "ab", false};
    case Mode::kUpdateBinary:
      return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, 0, "r+b", false};
  }
  return {GENERIC_READ, OPEN_EXISTING, _O_RDONLY, "rb", false};
}

// A name this open created new and could not hand over as a stream: it
// goes again, or the empty file would pass for a name in use (and, as a
// lock, hold the folder for good).
void remove_if_created(const std::string& host, const OpenWay& way) {
  if (way.creation == CREATE_NEW) DeleteFileW(to_wide(host).c_str());
}

// Through CreateFileW rather than the run-time's fopen: the handle is not
// inherited by the programs we start, and it lets the file be deleted while
// open, which the console control handler needs for a file being written
// when Ctrl-C comes (the name goes at once, the data when the handle closes).
std::FILE* open_stream(const std::string& host, Mode mode) {
  OpenWay way = open_way(mode);
  HANDLE handle = CreateFileW(to_wide(host).c_str(), way.access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              way.creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    fail_with_windows_error(GetLastError());
    return nullptr;
  }
  // Replacing cuts the file in place: CREATE_ALWAYS would refuse a hidden one.
  if (way.truncate && !SetEndOfFile(handle)) {
    DWORD error = GetLastError();
    CloseHandle(handle);
    fail_with_windows_error(error);
    return nullptr;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), way.flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    remove_if_created(host, way);
    errno = EMFILE;
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, way.mode);
  if (stream == nullptr) {
    int error = errno;
    _close(fd);
    remove_if_created(host, way);
    errno = error;
  }
  return stream;
}

}  // namespace

std::unique_ptr<File> WinHost::open(const std::string& host, Mode mode) {
  std::FILE* stream = open_stream(host, mode);
  if (stream == nullptr) return nullptr;
  try {
    return make_stdio_file(stream, is_text_mode(mode));
  } catch (...) {
    // Out of memory for the file's record: the stream and a name made new
    // for it go, and the failure travels on.
    std::fclose(stream);
    remove_if_created(host, open_way(mode));
    throw;
  }
}

// Large blocks through the files: fast enough on Windows, and a failure is
// told as the read or the write it is.
bool WinHost::copy_file_tail(File& from, int64_t offset, File& to) { return copy_tail_by_blocks(from, offset, to); }

}  // namespace dos::win32
