#include "dos/posix/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "dos/dos_rules.h"
#include "dos/stdio_file.h"

namespace dos {

int64_t host_tell(std::FILE* stream) { return static_cast<int64_t>(ftello(stream)); }

bool host_seek(std::FILE* stream, int64_t position) {
  return fseeko(stream, static_cast<off_t>(position), SEEK_SET) == 0;
}

namespace posix {
namespace {

bool creates_new(Mode mode) { return is_create_new_mode(mode); }

// "e" keeps the descriptor from leaking into the programs we start.
const char* stdio_mode(Mode mode) {
  switch (mode) {
    case Mode::kReadText:
    case Mode::kReadBinary: return "rbe";
    case Mode::kWriteText:
    case Mode::kWriteBinary:
    case Mode::kCreateNewText:
    case Mode::kCreateNewBinary: return "wbe";
    case Mode::kAppendText:
    case Mode::kAppendBinary: return "abe";
    case Mode::kUpdateBinary: return "r+be";
  }
  return "rbe";
}

}  // namespace

std::unique_ptr<File> open_host_file(const std::string& host_path, Mode mode) {
  struct stat info;
  if (stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return nullptr;
  }
  std::FILE* stream = nullptr;
  if (creates_new(mode)) {
    // One call that fails when anything holds the name, a dangling link
    // included: two runs can never both believe they made the same file.
    int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    stream = fdopen(fd, "wb");
    if (stream == nullptr) {
      int error = errno;
      ::close(fd);
      errno = error;
      return nullptr;
    }
  } else {
    stream = std::fopen(host_path.c_str(), stdio_mode(mode));
  }
  if (stream == nullptr) return nullptr;
  return make_stdio_file(stream, is_text_mode(mode));
}

}  // namespace posix
}  // namespace dos
