#include "testing/host_fs_path.h"

namespace test_support {

// Names are bytes on this host.
std::filesystem::path host_fs_path(std::string_view host_path) {
  return std::filesystem::path(std::string(host_path));
}

std::string host_string(const std::filesystem::path& path) { return path.string(); }

}  // namespace test_support
