// Copying the tail of one open file onto another through the File interface
// alone, in large blocks: what every layer can do, and what the host layer
// falls back on where the kernel's own copy is refused.
#pragma once

#include <cstdint>

#include "dos/dos_services.h"

namespace dos {

/// The bytes of a copy block: large enough that calls cost nothing beside
/// the bytes, small enough for a program that must stay within a few MiB.
inline constexpr size_t kCopyBlockSize = 1 << 20;

/// As DosServices::copy_file_tail, by seek, read and write; `from` is left
/// where it was. A read error is noted by `from`, a write error by `to`.
bool copy_tail_by_blocks(File& from, int64_t offset, File& to);

}  // namespace dos
