// The header text lines LineReadings shows its title sink: in the reading
// that holds the words, once a line, and with the CR of a CR LF line end
// left off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readings/line_readings.h"

namespace ish::readings {
namespace {

constexpr std::string_view kTitle = "<<< FOO.LZH for MS-DOS ( use jis7 ish ) [ 12 lines ] >>>";

// What the sink was shown of `input`; it takes the lines that hold kTitle.
std::vector<std::string> shown(std::string_view input) {
  std::vector<std::string> titles;
  LineReadings reader([](std::string_view) { return false; }, [] { return uint64_t{0}; }, [] { return false; });
  reader.on_titles([&](std::string_view line) {
    titles.emplace_back(line);
    return line.find(kTitle) != std::string_view::npos;
  });
  reader.feed(input);
  reader.finish();
  return titles;
}

TEST(TitleLines, EachTitleIsShownInTheReadingThatHoldsIt) {
  const std::string title(kTitle);
  struct Case {
    const char* guards;
    std::string input;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"as it stands, CR LF", "chat\r\n" + title + "\r\nmore chat\r\n", {title}},
      {"quoted", "> " + title + "\n", {"> " + title}},
      {"a web page's escapes",
       "&lt;&lt;&lt; FOO.LZH for MS-DOS ( use jis7 ish ) [ 12 lines ] &gt;&gt;&gt;<br>\n",
       {"&lt;&lt;&lt; FOO.LZH for MS-DOS ( use jis7 ish ) [ 12 lines ] &gt;&gt;&gt;<br>", title}},
      {"a word split by tags", "<<< FOO.LZH for MS-DOS ( u<b>se</b> jis7 ish ) [ 12 lines ] >>>\n",
       {"<<< FOO.LZH for MS-DOS ( u<b>se</b> jis7 ish ) [ 12 lines ] >>>", title}},
      {"an arrow in chat is shown once, as it stands", "HANDLE <<< thanks for the file, it works fine here\n",
       {"HANDLE <<< thanks for the file, it works fine here"}},
      {"a line under 40 bytes is not read", "<<< short arrow line\n", {}},
      // Read where lines between texts are passed over.
      {"after chat, quoted", "chat\r\nHANDLE <<< thanks for the file, it works fine\r\n> " + title + "\r\n",
       {"HANDLE <<< thanks for the file, it works fine", "> " + title}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(shown(c.input), c.shown);
  }
}

}  // namespace
}  // namespace ish::readings
