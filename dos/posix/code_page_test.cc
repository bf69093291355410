// The console in a UTF-8 and a C locale.
#include "dos/code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "dos/posix/posix_dos_fixture.h"

namespace dos::posix {
namespace {

// The text goes in as CP932 and comes out as UTF-8, with each \n written as \r\n on both streams.
TEST_F(PosixDosTest, ConsoleShowsUtf8InAUtf8Locale) {
  PosixDos& dos = make_dos({}, true);
  dos.console_error(utf8_to_cp932("■13■ 復元します\n"));
  dos.console_output(utf8_to_cp932("ECHO は\n"));
  EXPECT_EQ(console_error_text(), "■13■ 復元します\r\n");
  EXPECT_EQ(console_output_text(), "ECHO は\r\n");
}

// The CP932 bytes pass through unconverted, but line ends still change: two newlines in a row each
// get their own \r.
TEST_F(PosixDosTest, ConsoleKeepsBytesInOtherLocales) {
  PosixDos& dos = make_dos({}, false);
  dos.console_error(utf8_to_cp932("■13■ 復元します\n\n"));
  dos.console_output("plain\n");
  EXPECT_EQ(console_error_text(), utf8_to_cp932("■13■ 復元します\r\n\r\n"));
  EXPECT_EQ(console_output_text(), "plain\r\n");
  EXPECT_FALSE(dos.console_error_is_terminal());
}

// The locale that decides is the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty, installed here or not; a name that says UTF-8 is taken
// at its word and others by the locale, so the answer is the same either way.
TEST(LocaleIsUtf8, FollowsTheLocaleTheEnvironmentNamesForCharacters) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {nullptr, nullptr, "C.UTF-8", true},
      {"C", nullptr, "C.UTF-8", false},            // LC_ALL comes first
      {"", nullptr, "C.UTF-8", true},              // an empty one counts as unset
      {nullptr, "POSIX", "xx_YY.UTF-8", false},    // LC_CTYPE before LANG
      {nullptr, "C.utf8", "C", true},
      {nullptr, nullptr, "xx_YY.utf8", true},      // not installed: its name tells
      {nullptr, nullptr, "xx_YY.ISO-8859-1", false},
      {nullptr, nullptr, nullptr, false},
  };
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> kept[3];
  for (int i = 0; i < 3; ++i)
    if (const char* value = std::getenv(names[i])) kept[i] = value;
  for (const Case& c : cases) {
    const char* values[] = {c.lc_all, c.lc_ctype, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) setenv(names[i], values[i], 1);
      else unsetenv(names[i]);
    }
    EXPECT_EQ(locale_is_utf8(), c.utf8) << "LC_ALL=" << (c.lc_all ? c.lc_all : "(unset)")
                                        << " LC_CTYPE=" << (c.lc_ctype ? c.lc_ctype : "(unset)")
                                        << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
  for (int i = 0; i < 3; ++i) {
    if (kept[i]) setenv(names[i], kept[i]->c_str(), 1);
    else unsetenv(names[i]);
  }
}

}  // namespace
}  // namespace dos::posix
