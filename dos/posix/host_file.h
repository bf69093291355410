// An open host file with DOS text or binary behaviour.
#pragma once

#include <memory>
#include <string>

#include "dos/dos_services.h"

namespace dos::posix {

/// Opens a host path in a DOS mode; nullptr with errno set. The caller has
/// already refused folders and, for the writing modes, read-only files.
std::unique_ptr<File> open_host_file(const std::string& host_path, Mode mode);

/// DosServices::copy_file_tail for files of this layer: the kernel copies
/// (splice through a large pipe, else copy_file_range) where it can, and
/// large blocks through the files where it refuses (another file system, a
/// pipe) or fails part-way, so that a failure is told as the read or the
/// write it is. Files of another layer are copied by blocks.
bool copy_host_file_tail(File& from, int64_t offset, File& to);

}  // namespace dos::posix
