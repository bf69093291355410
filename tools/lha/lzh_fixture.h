// The shared LZH archives the tests of this folder read.
#pragma once

#include <string>

#include "testing/test_data.h"

namespace lzh::testing {

/// The bytes of fixtures/lzh/`name` in the shared folder; empty when it is
/// missing, which every test that compares its bytes then shows.
inline std::string lzh_fixture(const std::string& name) {
  return test_support::read_host_file(std::string(ZUV_SHARED_DIR) + "/fixtures/lzh/" + name).value_or("");
}

}  // namespace lzh::testing
