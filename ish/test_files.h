// Reading the project's test data in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testing/test_data.h"
#include "ish/encoder.h"

namespace ish::testing_support {

/// A file below testdata/; a missing file fails the test.
inline std::string fixture(const std::string& relative) { return test_support::testdata_file(relative); }

/// `data` as an ISH text with CR LF line ends, as a DOS program saves it;
/// line_limit 0: one volume. A failed encoding fails the test.
inline std::string crlf_ish_text(const std::string& data, const Packing& packing, const std::string& name,
                                 int line_limit = 0) {
  EncodeOptions o;
  o.packing = &packing;
  o.name = name;
  o.line_limit = line_limit;
  o.line_end = "\r\n";
  EncodeResult r = encode(data, o);
  EXPECT_TRUE(r.ok) << r.reason;
  return r.text;
}

}  // namespace ish::testing_support
