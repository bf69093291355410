// A work file of the run: a fresh name in the current directory that ISH.COM
// writes into, for the encoded text or for its report of a restore.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_services.h"

namespace frontend {

inline constexpr std::string_view kWorkFileTemplate = "BAXXXXXX";

/// Creates an empty work file in the current directory under a name of the
/// template's form that nothing held (created new, so that two runs can
/// never share one), registered for removal on an interrupt; the name, or
/// nullopt when every candidate is taken or the file cannot be made.
std::optional<std::string> create_work_file(dos::DosServices& dos);

}  // namespace frontend
