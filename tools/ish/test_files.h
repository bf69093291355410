// Reading the project's test data in tests.
#pragma once

#include <string>

#include "testing/test_data.h"

namespace ish::testing_support {

/// A file below testdata/; a missing file fails the test.
inline std::string fixture(const std::string& relative) { return test_support::testdata_file(relative); }

}  // namespace ish::testing_support
