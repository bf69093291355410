/*
 * Runs trim_value over a table of paths, converted to code page 932 first because ソ has its 0x5C
 * byte only there.
 */
#include "common/trim_value.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/code_page.h"

namespace {

struct TrimCase {
  const char* in;  // UTF-8, turned into code page 932
  const char* out;
  const char* guards;
};

constexpr TrimCase kTrimCases[] = {
    {"   ", "", "blanks only: empty"},
    {" \t ", "", "blanks and tabs only: empty"},
    {"", "", "empty stays empty"},
    {"C:\\DIR\\ ", "C:\\DIR", "backslash removed with the blanks after it"},
    {"C:\\DIR\\\t", "C:\\DIR", "a tab counts as a blank"},
    {"C:\\DIR\\\\", "C:\\DIR\\", "only one backslash goes"},
    {"C:\\", "C:", "a drive root loses its backslash"},
    {"C:\\DIR ", "C:\\DIR ", "blanks stay when no backslash is before them"},
    {"C:\\DIR \\ ", "C:\\DIR ", "blanks before the backslash stay"},
    {"C:\\ソ", "C:\\ソ", "0x5C second byte of ソ is not a backslash"},
    {"C:\\ソ\\", "C:\\ソ", "backslash after ソ goes, ソ stays whole"},
};

TEST(TrimValue, Cases) {
  for (const TrimCase& c : kTrimCases) {
    SCOPED_TRACE(c.guards);
    // trim_value works on its argument, so each row needs a string of its own that can be changed.
    std::string text = dos::utf8_to_cp932(c.in);
    // This looks at the returned reference, the next check at the argument; a function that
    // returned a trimmed copy would fail the second.
    EXPECT_EQ(common::trim_value(text), dos::utf8_to_cp932(c.out));
    EXPECT_EQ(text, dos::utf8_to_cp932(c.out)) << "changed in place";
  }
}

}  // namespace
