/*
 * Resolves a type code by a linear walk over the four packing rows; callers must test for nullptr.
 */
#include "ish/packing.h"

#include <array>

namespace ish {

const Packing* packing_for_type(uint8_t type_code) {
  const std::array<const Packing*, 4> all = {&jis7_packing(), &jis8_packing(),
                                             &shift_jis_packing(), &non_kana_packing()};
  for (const Packing* p : all)
    if (p->type_code == type_code) return p;
  return nullptr;
}

}  // namespace ish
