/*
 * Carries host path strings to and from std::filesystem as wide text, and stores a DOS name under
 * its bytes unchanged.
 */
#include "testing/host_fs_path.h"

#include "dos/win32/wide_text.h"

namespace test_support {

std::filesystem::path host_fs_path(std::string_view host_path) {
  return std::filesystem::path(dos::win32::to_wide(host_path));
}

std::string host_string(const std::filesystem::path& path) {
  return dos::win32::from_wide(path.wstring());
}

std::string stored_name(std::string_view dos_name) { return std::string(dos_name); }

}  // namespace test_support
