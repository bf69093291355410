// Loaded into the programs of a test by LD_PRELOAD: right after the rename
// that is the ZUV_INTERRUPT_AT_RENAME-th (counted from 1) of a file whose
// name begins with ZUV_INTERRUPT_RENAME_PREFIX, the process gets SIGINT, as
// if the user pressed Ctrl-C at that moment. No timing is involved.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>

#include <cstdlib>
#include <cstring>

namespace {

int g_counted = 0;

bool matches(const char* path) {
  const char* prefix = std::getenv("ZUV_INTERRUPT_RENAME_PREFIX");
  if (prefix == nullptr || *prefix == '\0') return false;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

void after_rename(const char* old_path, int result) {
  if (result != 0 || !matches(old_path)) return;
  const char* at = std::getenv("ZUV_INTERRUPT_AT_RENAME");
  if (at != nullptr && ++g_counted == std::atoi(at)) raise(SIGINT);
}

}  // namespace

extern "C" int renameat2(int old_dir, const char* old_path, int new_dir, const char* new_path, unsigned int flags) {
  using Real = int (*)(int, const char*, int, const char*, unsigned int);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "renameat2"));
  int result = real(old_dir, old_path, new_dir, new_path, flags);
  after_rename(old_path, result);
  return result;
}

extern "C" int rename(const char* old_path, const char* new_path) {
  using Real = int (*)(const char*, const char*);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "rename"));
  int result = real(old_path, new_path);
  after_rename(old_path, result);
  return result;
}
