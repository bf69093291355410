// A drive letter and the host folder behind it, as both host layers keep
// their drive tables; the host folder's form is each layer's own.
#pragma once

#include <string>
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

}  // namespace dos
