// The LZH archives the tests of this folder read.
#pragma once

#include <string>

#include "testing/test_data.h"

namespace lzh::testing {

/// The bytes of testdata/lzh/`name`; a missing file fails the test.
inline std::string lzh_fixture(const std::string& name) { return test_support::testdata_file("lzh/" + name); }

}  // namespace lzh::testing
