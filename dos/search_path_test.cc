// PATH values of both hosts: a POSIX list and a Windows one.
#include <gtest/gtest.h>

#include "dos/dos_rules.h"

namespace dos {
namespace {

TEST(SearchPath, EachHostsListSplitsAtItsOwnSeparator) {
  struct Case {
    const char* value;
    std::vector<std::string> dirs;
    const char* guards;
  };
  // The function gets only the value, so the text itself must show the host: a ';' or a leading
  // drive letter means Windows. Otherwise ':' separates, which would cut C:\BIN into C and \BIN.
  const Case cases[] = {
      {"/usr/bin::/bin", {"/usr/bin", "/bin"}, "POSIX, an empty entry goes"},
      {"C:\\BIN;;D:\\TOOLS\\;C:\\MY DIR", {"C:\\BIN", "D:\\TOOLS\\", "C:\\MY DIR"}, "Windows"},
      {"C:\\BIN", {"C:\\BIN"}, "one Windows folder keeps its drive"},
      {"c:/bin", {"c:/bin"}, "a drive with a slash"},
      {"relative;C:\\X", {"relative", "C:\\X"}, "a ';' makes it a Windows list"},
      {"", {}, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(split_search_path(c.value), c.dirs);
  }
}

}  // namespace
}  // namespace dos
