// The two options every Linux program answers, beside the DOS switches that
// the programs keep as they are ("-?" still prints the DOS usage text).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

enum class Program { kZuvIsh, kHdrcut, kIsh, kLha, kCommand };

/// The version of the whole build, as the build system states it.
std::string_view build_version();

/// When `first_argument` (the first after the program name; nullptr when
/// there is none) is exactly "--help" or "--version", the text to write on
/// standard output, after which the program ends with status 0. nullopt for
/// anything else, so that "-?", "--" and file names reach the program.
std::optional<std::string> platform_option_text(Program program, const char* first_argument);

}  // namespace common
