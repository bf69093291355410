// Reading the shared fixtures in tests.
#pragma once

#include <string>

#include "testing/test_data.h"

namespace ish::testing_support {

/// A file below the shared fixtures folder; empty when it is missing.
inline std::string fixture(const std::string& relative) {
  return test_support::read_host_file(std::string(ZUV_SHARED_DIR) + "/fixtures/" + relative).value_or("");
}

}  // namespace ish::testing_support
