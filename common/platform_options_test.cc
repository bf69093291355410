/*
 * Checks which first arguments are answered, and that the answers name the right program. The
 * second test runs through the whole Program enum, so a table row out of step with the enum shows
 * up as a wrong name.
 */
#include "common/platform_options.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(PlatformOptions, HelpAndVersionOnlyForTheExactWords) {
  struct Case {
    const char* argument;
    bool answered;
    const char* guards;
  };
  const Case cases[] = {
      {"--help", true, "help"},
      {"--version", true, "version"},
      {nullptr, false, "no argument: the program's own usage"},
      {"-?", false, "the DOS switch stays the program's"},
      {"--", false, "the end of options"},
      {"--HELP", false, "no other spelling"},
      {"--help=x", false, "nothing appended"},
      {"HELP.TXT", false, "a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(platform_option_text(Program::kZuvIsh, c.argument).has_value(), c.answered);
  }
}

TEST(PlatformOptions, EachProgramNamesItselfAndTheOneVersion) {
  // Two separate macros are compared: the one built into the library and the one given to this
  // test.
  EXPECT_EQ(build_version(), ZUV_PROJECT_VERSION);
  struct Case {
    Program program;
    const char* name;
  };
  const Case cases[] = {{Program::kZuvIsh, "zuv-ish"},
                        {Program::kHdrcut, "hdrcut"},
                        {Program::kIsh, "ISH.COM"},
                        {Program::kLha, "LHA.EXE"},
                        {Program::kCommand, "COMMAND.COM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform_option_text(c.program, "--version"),
              std::string(c.name) + " (zuv-ish) " + ZUV_PROJECT_VERSION + "\n");
    // A missing answer becomes an empty text, which fails the checks below instead of reading an
    // empty optional.
    std::string help = platform_option_text(c.program, "--help").value_or("");
    // With position 0, rfind can match only at the very start.
    EXPECT_EQ(help.rfind(std::string("Usage: ") + c.name + " ", 0), 0u) << help;
    EXPECT_NE(help.find("Exit status"), std::string::npos);
    // Where char is signed, a byte from 0x80 up is negative and would pass without the cast.
    for (char byte : help) EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << "ASCII in every locale";
  }
}

}  // namespace
}  // namespace common
