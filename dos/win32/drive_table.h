// The drive letters on Windows and the host folders behind them: the real
// drives, or a map that puts a folder behind a letter (for tests and for
// users who want a log's drive elsewhere).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos::win32 {

struct DriveMapping {
  char letter = 'C';  // upper case
  /// Code page 932, '\' separated, without a trailing '\': "C:" for the
  /// real drive, "C:\Users\me\log" for a folder standing in for it.
  std::string host_dir;
};

/// Drives from a DOSDRIVES value ("C=C:\Temp\x;D=D:\in", letters either
/// case, '/' taken as '\'); entries that name no absolute folder with a drive
/// are passed over, a later entry for a letter wins. Every real drive that
/// the value leaves free (real_letters, upper case) stays itself.
std::vector<DriveMapping> parse_dos_drives(std::optional<std::string_view> value,
                                           std::string_view real_letters);

/// The host folder of a drive letter (either case), or nullptr.
const DriveMapping* find_drive(const std::vector<DriveMapping>& drives, char letter);

/// The upper-case letters of all drives, for dos::resolve_path.
std::string drive_letters(const std::vector<DriveMapping>& drives);

/// The drive whose folder is the longest prefix (at a '\' boundary, without
/// regard to ASCII case) of an absolute host path, and the rest split at '\'.
struct HostLocation {
  char letter = 'C';
  std::vector<std::string> components;
};
std::optional<HostLocation> locate_host_path(const std::vector<DriveMapping>& drives,
                                             std::string_view host_path);

/// A host path made absolute-looking: '/' as '\', repeated '\' as one.
std::string normal_host_path(std::string_view path);

}  // namespace dos::win32
