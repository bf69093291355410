/*
 * Drops trailing spaces, but no tabs, from a view without copying.
 */
#include "readings/flowed_text.h"

namespace ish::readings {

std::string_view without_soft_break(std::string_view piece) {
  while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
  return piece;
}

}  // namespace ish::readings
