// The steps of the header stripper, from its arguments to one file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "hdrcut/hdrcut_run.h"

namespace hdrcut {

/// The whole program over its arguments ([0] the program path); returns the
/// exit status: 0 after the usage text or when every name was handled, 1
/// after a failure report.
int run_hdrcut(HdrcutRun& run, const std::vector<std::string>& arguments);

/// Walks arguments[1..]: "-?" prints the usage text, another "-" switch is
/// reported, "@file" is read by read_list_file (the last one read wins), a
/// name that is not a directory is appended to run.names.
Next scan_switches(HdrcutRun& run, const std::vector<std::string>& arguments);

/// Fills run.response_names with the words of a response file (blanks, tabs
/// and newlines separate); reports and ends when the file cannot be opened.
Next read_list_file(HdrcutRun& run, std::string_view file_name);

/// The usage text on the console error stream; kEndFailed without a word
/// when the program path is empty.
Next print_usage(HdrcutRun& run);

/// Whether a file is treated: every file but one with the extension .ZUV
/// (in any case), which is treated only when its first line read from the
/// text-mode stream is exactly 641 characters (640 and its newline).
bool zuv_rule(std::string_view name, dos::File& test_stream);

/// Keeps the file as it was under the first free base.000 to base.999 and
/// puts the file without its first 128 bytes under its own name, which
/// holds the old file or the whole cut one at every moment. Reports and
/// ends on every failure, with the file as it was under its name.
Next strip_header(HdrcutRun& run, std::string_view name);

}  // namespace hdrcut
