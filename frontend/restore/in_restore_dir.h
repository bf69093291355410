#pragma once

#include <string>
#include <string_view>

#include "frontend/settings/settings.h"

namespace frontend {

/// A restored name's path: zuvdir + "\" + name when a restore directory is
/// set, else the name itself (the current directory).
inline std::string in_restore_dir(const Settings& settings, std::string_view name) {
  if (settings.zuvdir.empty()) return std::string(name);
  return settings.zuvdir.str() + "\\" + std::string(name);
}

}  // namespace frontend
