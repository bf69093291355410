#pragma once

#include <string>
#include <string_view>

namespace frontend {

/// The name as it stands in a command text: in double quotes when it holds a
/// blank or a tab (a host file name may), else unchanged, as DOS names are.
std::string command_name(std::string_view name);

}  // namespace frontend
