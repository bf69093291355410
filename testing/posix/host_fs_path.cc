/*
 * Turns host paths into std::filesystem paths and back byte for byte, and leaves the stored form
 * of a DOS name to the DOS layer's host_form.
 */
#include "testing/host_fs_path.h"

#include "dos/posix/name_forms.h"

namespace test_support {

// Names are bytes on this host.
std::filesystem::path host_fs_path(std::string_view host_path) {
  return std::filesystem::path(std::string(host_path));
}

std::string host_string(const std::filesystem::path& path) { return path.string(); }

std::string stored_name(std::string_view dos_name) { return dos::posix::host_form(dos_name, true); }

}  // namespace test_support
