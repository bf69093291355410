/*
 * Builds the table from kCp932Pairs on the first call and gives every caller that same one.
 */
#include "readings/unicode_table.h"

#include <memory>

#include "cp932_table_data.h"

namespace ish::readings {

const UnicodeTable& cp932_table() {
  static const std::unique_ptr<UnicodeTable> table = [] {
    auto made = std::make_unique<UnicodeTable>();
    made->fill(0);
    // A character not listed keeps the 0 that means no form.
    for (const auto& pair : kCp932Pairs) (*made)[pair[0]] = pair[1];
    return made;
  }();
  return *table;
}

}  // namespace ish::readings
