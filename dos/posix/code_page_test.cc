// The console in a UTF-8 and a C locale.
#include "dos/code_page.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dos::posix
