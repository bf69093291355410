/*
 * Checks the usage text against an expected file, its line lengths with a one-byte program name,
 * the stop on an empty program path, and the cutting of a path down to the program name. The tests
 * call print_usage and program_name directly, so no settings, lock or log step takes part.
 */
#include "frontend/run/usage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/run/stop_run.h"
#include "frontend/run/test_support.h"

namespace frontend {
namespace {

using testing::sjis;
using testing::TestRun;

TEST(PrintUsage, ByteForByte) {
  TestRun t({"C:\\TOOLS\\ZUV-ISH.EXE"});
  print_usage(t.run);
  std::string expected = sjis(testing::read_source_file("frontend/run/usage_test_expected.txt"));
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(t.memory.console_error_text(), expected);
}

TEST(PrintUsage, LinesFourToTwentyOneAre64BytesBeforeTheName) {
  // "%s" counts two bytes in the padding, so a one-byte name shortens lines
  // 6 and 10 by one byte and every other line keeps its 64.
  TestRun t({"C:\\A.EXE"});
  print_usage(t.run);
  std::string text = t.memory.console_error_text();
  size_t start = 0;
  for (int line = 1; start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    size_t length = end - start;
    SCOPED_TRACE(line);
    if (line >= 4) {
      EXPECT_EQ(length, (line == 6 || line == 10) ? 63u : 64u);
    }
    if (line == 6) {
      EXPECT_TRUE(text.substr(start).starts_with("  A [-o="));
    }
    start = end + 1;
  }
  // Three opening lines and the 18 entries of kPaddedLines make 21.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
}

TEST(PrintUsage, EmptyProgramPathPrintsNothing) {
  TestRun t({""});
  try {
    print_usage(t.run);
    ADD_FAILURE() << "no stop";
  } catch (const StopRun& stop) {
    EXPECT_EQ(stop.status, 1);
  }
  EXPECT_EQ(t.memory.console_error_text(), "");
}

struct NameCase {
  const char* path;
  const char* name;
};

// Four bytes are cut whatever they are, so .COM works like .EXE, and a path of four bytes or fewer
// gives an empty name.
constexpr NameCase kNameCases[] = {
    {"C:\\TOOLS\\ZUV-ISH.EXE", "ZUV-ISH"},
    {"ZUV-ISH.EXE", "ZUV-ISH"},
    {"D:\\MY.COM", "MY"},
    {"C:\\ソ.EXE", "ソ"},  // the 0x5C of ソ is no backslash
    {"ABC", ""},
    {"AB", ""},
};

TEST(ProgramName, Cases) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(program_name(sjis(c.path)), sjis(c.name));
  }
}

}  // namespace
}  // namespace frontend
