// Host paths of the tests (code page 932 bytes, as the DOS layer hands them
// out) as std::filesystem paths and back. On Windows the narrow path type
// would take the bytes one to one, and 表 (95 5C) would split at its 5C.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

std::filesystem::path host_fs_path(std::string_view host_path);
std::string host_string(const std::filesystem::path& path);

/// The name a file that a program writes under the DOS name `dos_name` has
/// in the tests' drives: on Linux its UTF-8 form where it has one (the DOS
/// layer's rule, dos/README.md), on Windows the code page 932 bytes
/// themselves, which the drives take for the system's own names.
std::string stored_name(std::string_view dos_name);

}  // namespace test_support
