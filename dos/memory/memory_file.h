// An open file of MemoryDos: reads and writes go straight to the stored
// entry, so a test sees written bytes at once.
#pragma once

#include <memory>

#include "dos/dos_services.h"
#include "dos/memory/memory_store.h"

namespace dos::memory {

/// Opens an entry that the caller has found or created. The entry is looked
/// up again on every call, so one removed meanwhile reads as end of file and
/// refuses writes (EBADF).
std::unique_ptr<File> open_memory_file(MemoryStore& store, const EntryKey& key, Mode mode);

}  // namespace dos::memory
