// ISH.COM over the DOS services: restoring the ISH texts of a file into a
// directory, or writing the ISH text of a file to standard output.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace ish {

/// Where the ISH text of a create goes (standard output); false on a
/// write error.
using OutputSink = std::function<bool(std::string_view bytes)>;

/// Runs one command line (argument 0, the program, excluded). Messages go to
/// the console error stream. Returns 0 when all was done, 1 when a text was
/// refused or skipped, 2 when the input or the command line was unusable.
int run_ish(dos::DosServices& dos, const std::vector<std::string>& arguments,
            const OutputSink& output);

}  // namespace ish
