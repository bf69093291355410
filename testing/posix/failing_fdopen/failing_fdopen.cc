// A test shim, loaded with LD_PRELOAD into the programs a test runs: fdopen
// fails (ENOMEM, as when memory runs out) for a descriptor whose file's name
// matches ZUV_FAIL_FDOPEN, a shell pattern for the last component
// ("ISH*.$$$"). With ZUV_FAIL_FDOPEN_TIMES=N only the first N such calls of
// each process fail. Every other call goes to the C library's fdopen.
#include <dlfcn.h>
#include <fnmatch.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using FdopenFunction = std::FILE* (*)(int, const char*);

std::atomic<long> failed_so_far{0};

bool names_a_matching_file(int fd, const char* pattern) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  ssize_t length = readlink(link, target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  const char* slash = std::strrchr(target, '/');
  return fnmatch(pattern, slash != nullptr ? slash + 1 : target, 0) == 0;
}

bool should_fail(int fd) {
  const char* pattern = std::getenv("ZUV_FAIL_FDOPEN");
  if (pattern == nullptr || *pattern == '\0' || !names_a_matching_file(fd, pattern)) return false;
  const char* times = std::getenv("ZUV_FAIL_FDOPEN_TIMES");
  long limit = times != nullptr ? std::strtol(times, nullptr, 10) : -1;
  return limit < 0 || failed_so_far.fetch_add(1) < limit;
}

}  // namespace

extern "C" std::FILE* fdopen(int fd, const char* mode) {
  static const FdopenFunction real = reinterpret_cast<FdopenFunction>(dlsym(RTLD_NEXT, "fdopen"));
  if (should_fail(fd)) {
    errno = ENOMEM;
    return nullptr;
  }
  return real(fd, mode);
}
