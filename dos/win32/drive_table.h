// The drive letters on Windows and the host folders behind them: the real
// drives, or a map that puts a folder behind a letter (for tests and for
// users who want a log's drive elsewhere).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/drive_mapping.h"

namespace dos::win32 {

/// Drives from a DOSDRIVES value ("C=C:\Temp\x;D=D:\in", letters either
/// case, '/' taken as '\'); entries that name no absolute folder with a drive
/// are passed over, a later entry for a letter wins. Every real drive that
/// the value leaves free (real_letters, upper case) stays itself.
std::vector<DriveMapping> parse_dos_drives(std::optional<std::string_view> value,
                                           std::string_view real_letters);

/// The drive whose folder is the longest prefix (at a '\' boundary, without
/// regard to ASCII case) of an absolute host path, and the rest split at '\'.
std::optional<HostLocation> locate_host_path(const std::vector<DriveMapping>& drives,
                                             std::string_view host_path);

/// A host path made absolute-looking: '/' as '\', repeated '\' as one.
std::string normal_host_path(std::string_view path);

}  // namespace dos::win32
