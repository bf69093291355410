// The DOS messages that more than one part of the interpreter gives, word
// for word as MS-DOS prints them (callers add the line end).
#pragma once

namespace command {

inline constexpr char kBadCommand[] = "Bad command or file name";
inline constexpr char kFileNotFound[] = "File not found";
inline constexpr char kInvalidDirectory[] = "Invalid directory";
inline constexpr char kInvalidDrive[] = "Invalid drive specification";
inline constexpr char kInsufficientDiskSpace[] = "Insufficient disk space";

}  // namespace command
