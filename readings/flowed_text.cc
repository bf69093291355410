#include "readings/flowed_text.h"

namespace ish::readings {

std::string_view without_soft_break(std::string_view piece) {
  while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
  return piece;
}

std::string_view unstuffed(std::string_view piece) {
  if (piece.size() >= 2 && piece[0] == ' ' && piece[1] != ' ') piece.remove_prefix(1);
  return piece;
}

}  // namespace ish::readings
