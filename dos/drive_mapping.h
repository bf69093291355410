// A drive letter and the host folder behind it, as both host layers keep
// their drive tables; the host folder's form is each layer's own.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct DriveMapping {
  char letter = 'C';  // upper case
  /// POSIX: absolute, without a trailing '/' (except "/"). Windows: code
  /// page 932, '\' separated, without a trailing '\' ("C:" for the real
  /// drive, "C:\Users\me\log" for a folder standing in for it).
  std::string host_dir;
};

/// Where a host path lies: the drive whose folder is the longest prefix of
/// it, and the rest of the path in components.
struct HostLocation {
  char letter = 'C';
  std::vector<std::string> components;
};

/// The host folder of a drive letter (either case), or nullptr.
const DriveMapping* find_drive(const std::vector<DriveMapping>& drives, char letter);

/// The upper-case letters of all drives, for dos::resolve_path.
std::string drive_letters(const std::vector<DriveMapping>& drives);

/// The entries of a DOSDRIVES value ("C=/;d=/srv/in"): each letter (either
/// case) with the host folder that `host_folder` makes of the text after
/// '=', or passes over (nullopt); a later good entry for a letter wins.
/// Entries without a letter and '=' are passed over.
std::map<char, std::string> parse_drive_entries(
    std::string_view value, const std::function<std::optional<std::string>(std::string_view)>& host_folder);

/// The drive whose folder is the longest prefix of an absolute host path,
/// ending at a `separator` (or the folder ending in one, as "/"), compared
/// without regard to ASCII case where the host ignores it; the rest of the
/// path split at `separator` (never inside a double-byte character), empty
/// pieces left out.
std::optional<HostLocation> locate_in_drives(const std::vector<DriveMapping>& drives, std::string_view host_path,
                                             char separator, bool ignore_case);

}  // namespace dos
