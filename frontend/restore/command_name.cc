#include "frontend/restore/command_name.h"

namespace frontend {

std::string command_name(std::string_view name) {
  if (name.find_first_of(" \t") == std::string_view::npos) return std::string(name);
  // The start-up of the called program removes the quotes again and keeps
  // the words together.
  std::string quoted = "\"";
  quoted += name;
  quoted += '"';
  return quoted;
}

}  // namespace frontend
