// The drive letters of this host and the host directories behind them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/drive_mapping.h"

namespace dos::posix {

/// Drives from a DOSDRIVES value ("C=/;D=/srv/incoming", letters either
/// case). Empty or unset: C: is "/". Z: is "/" unless the value names it,
/// so that every host path has a DOS form (a setting such as
/// MYEDITOR=Z:\usr\bin\vi works on every host). Entries without a letter, '=' or
/// an absolute directory are passed over; a later entry for a letter wins.
std::vector<DriveMapping> parse_dos_drives(std::optional<std::string_view> value);

/// The drive whose host directory is the longest prefix (at a '/' boundary)
/// of an absolute host path, and the rest of that path split at '/'.
std::optional<HostLocation> locate_host_path(const std::vector<DriveMapping>& drives,
                                             std::string_view host_path);

}  // namespace dos::posix
