#include "dos/temporary_names.h"

#include <cerrno>

namespace dos {

bool temporary_name_is_held(DosServices& dos, std::string_view path) {
  const int reason = errno;
  // A folder under the name fails the create with EISDIR, not EEXIST.
  const bool held = reason == EEXIST || dos.entry_kind(path) != EntryKind::kMissing;
  errno = reason;
  return held;
}

}  // namespace dos
