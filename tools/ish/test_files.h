// Reading the shared fixtures in tests.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace ish::testing_support {

inline std::string fixture(const std::string& relative) {
  std::ifstream in(std::string(ZUV_SHARED_DIR) + "/fixtures/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace ish::testing_support
