/*
 * Compares format_text results with expected texts, mostly for formats and arguments that do not
 * match up, then checks one long argument.
 */
#include "common/format_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatText, Cases) {
  struct Case {
    std::string got;
    const char* expected;
    const char* guards;
  };
  // FormatArg only views its text, so this string has to live until the call returns. Its 1000
  // bytes far exceed the 64 spare bytes format_text reserves.
  const std::string long_text(1000, 'x');
  const Case cases[] = {
      {common::format_text("%s %s", {"A", "B"}), "A B", "texts in order"},
      {common::format_text("[%d]", {-300}), "[-300]", "numbers in decimal"},
      {common::format_text("100%%", {}), "100%", "a doubled percent sign"},
      {common::format_text("%s-%s", {"A"}), "A-%s", "a missing argument leaves the format"},
      {common::format_text("%x", {"A"}), "%x", "unknown conversions stay"},
      {common::format_text("end%", {}), "end%", "a final percent sign stays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(c.got, c.expected);
  }
  EXPECT_EQ(common::format_text("<%s>", {long_text}), "<" + long_text + ">") << "nothing is cut";
}

}  // namespace
