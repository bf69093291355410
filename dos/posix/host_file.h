// An open host file with DOS text or binary behaviour.
#pragma once

#include <memory>
#include <string>

#include "dos/dos_services.h"

namespace dos::posix {

/// Opens a host path in a DOS mode; nullptr with errno set. The caller has
/// already refused read-only files for the writing modes.
std::unique_ptr<File> open_host_file(const std::string& host_path, Mode mode);

}  // namespace dos::posix
