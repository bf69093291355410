// Code page 932 and the wide characters of the Windows calls. Every path and
// text that crosses into Windows goes through these: the narrow calls would
// use the ANSI code page of the machine, which need not be 932.
#pragma once

#include <string>
#include <string_view>

namespace dos::win32 {

/// Code page 932 bytes as UTF-16; a byte that does not convert becomes U+003F.
std::wstring to_wide(std::string_view cp932);
/// UTF-16 as code page 932; a character without a code becomes '?'.
std::string from_wide(std::wstring_view wide);

/// Sets errno from a Windows error code (GetLastError) and returns false.
bool fail_with_windows_error(unsigned long code);
/// The errno value for a Windows error code.
int errno_of_windows_error(unsigned long code);

}  // namespace dos::win32
