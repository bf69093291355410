// The installed programs answer --help and --version as Linux programs do,
// and keep their DOS switches.
#include <gtest/gtest.h>

#include <string>

#include "testing/run_program.h"

namespace e2e {
namespace {

TEST(PlatformOptions, EveryProgramAnswersHelpAndVersion) {
  const char* const programs[] = {"ZUV-ISH.EXE", "HDRCUT.EXE", "ISH.COM", "LHA.EXE", "COMMAND.COM"};
  std::string first_version_line;
  for (const char* program : programs) {
    SCOPED_TRACE(program);
    for (const char* option : {"--help", "--version"}) {
      test_support::ProgramCall call;
      call.program = test_support::program_path(program);
      call.arguments = {option};
      // LC_ALL=C asks for the plain C locale, so the English "Usage: " match below does not depend
      // on the host's language.
      call.environment = {"LC_ALL=C"};
      test_support::ProgramOutcome outcome = test_support::run_program(call);
      EXPECT_EQ(outcome.status, 0) << outcome.error;
      EXPECT_EQ(outcome.error, "");
      if (std::string(option) == "--help") {
        // rfind with position 0 can match at the very start only, so a usage text behind any other
        // line fails.
        EXPECT_EQ(outcome.output.rfind("Usage: ", 0), 0u) << outcome.output;
      } else {
        // The cut drops whatever stands before the marker, so that the rest can be compared
        // between programs.
        std::string version = outcome.output.substr(outcome.output.find(" (zuv-ish) "));
        // The first program asked sets the reference, and the later ones must repeat its text byte
        // for byte.
        if (first_version_line.empty()) first_version_line = version;
        EXPECT_EQ(version, first_version_line) << "one version for all";
        EXPECT_NE(version.find_first_of("0123456789"), std::string::npos);
      }
    }
  }
}

TEST(PlatformOptions, TheDosUsageSwitchStays) {
  test_support::ProgramCall call;
  call.program = test_support::program_path("ZUV-ISH.EXE");
  call.arguments = {"-?"};
  call.environment = {"LC_ALL=C"};
  test_support::ProgramOutcome outcome = test_support::run_program(call);
  EXPECT_EQ(outcome.status, 0);
  // "Usage: " opens the --help text, so its absence shows that -? still gives an answer of its
  // own.
  EXPECT_EQ(outcome.output.find("Usage: "), std::string::npos);
  EXPECT_NE((outcome.output + outcome.error).find("ZUV-ISH"), std::string::npos);
}

}  // namespace
}  // namespace e2e
