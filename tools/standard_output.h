// The standard output of the stand-in tools, as the sink their drivers
// write listings and texts into.
#pragma once

#include <cstdio>
#include <string_view>

namespace tools {

/// Writes `bytes` to stdout and flushes them at once, so that output a
/// caller redirected to a file is complete when the tool ends; false when
/// either fails (a full disk must not pass for a written list).
inline bool write_standard_output(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

}  // namespace tools
