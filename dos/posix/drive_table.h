// The drive letters of this host and the host directories behind them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos::posix {

struct DriveMapping {
  char letter = 'C';     // upper case
  std::string host_dir;  // absolute, without a trailing '/' (except "/")
};

/// Drives from a DOSDRIVES value ("C=/;D=/srv/incoming", letters either
/// case). Empty or unset: C: is "/". Z: is "/" unless the value names it,
/// so that every host path has a DOS form (a setting such as
/// MYEDITOR=Z:\usr\bin\vi works on every host). Entries without a letter, '=' or
/// an absolute directory are passed over; a later entry for a letter wins.
std::vector<DriveMapping> parse_dos_drives(std::optional<std::string_view> value);

/// The host directory of a drive letter (either case), or nullptr.
const DriveMapping* find_drive(const std::vector<DriveMapping>& drives, char letter);

/// The upper-case letters of all drives, for dos::resolve_path.
std::string drive_letters(const std::vector<DriveMapping>& drives);

/// The drive whose host directory is the longest prefix (at a '/' boundary)
/// of an absolute host path, and the rest of that path split at '/'.
struct HostLocation {
  char letter = 'C';
  std::vector<std::string> components;
};
std::optional<HostLocation> locate_host_path(const std::vector<DriveMapping>& drives,
                                             std::string_view host_path);

}  // namespace dos::posix
