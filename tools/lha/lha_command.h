// LHA.EXE's commands over the DOS services:
//   LHA a [--2] ARCHIVE FILE...        add (or replace) members
//   LHA e [--2] ARCHIVE [DESTDIR\]     extract every file member
//   LHA l -n1 ARCHIVE PATTERN...       list the matching member names
// Never prompts; messages go to the console error stream.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace lzh {

inline constexpr int kAllDone = 0;
inline constexpr int kSomethingRefused = 1;  // a member or file refused or skipped
inline constexpr int kInputUnusable = 2;     // bad command line, archive or file unusable

/// Writes bytes to standard output; false when that failed.
using OutputSink = std::function<bool(std::string_view)>;

/// Runs one command line (the arguments after argument 0) and returns the
/// exit status. `l` writes its names to `output`, one a line with CR LF.
int run_lha(dos::DosServices& dos, const std::vector<std::string>& arguments, const OutputSink& output);

}  // namespace lzh
