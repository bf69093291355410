// The cost-based -lh5- parse: every way of covering the data with literals
// and matches is weighed by the bits its codes would take, and the
// cheapest is kept (a shortest path over the positions), the bit costs
// coming from the codes of a first such pass.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "tools/lha/lh5_code.h"

namespace lzh {

/// Parses the chunks of one stream in turn: each chunk's bit costs start
/// from those of the chunk before.
class Lh5OptimalParser {
 public:
  Lh5OptimalParser();
  ~Lh5OptimalParser();
  /// The codes that reproduce data[start..], matches reaching back into
  /// the bytes before `start` as history, never before the start of the
  /// data nor past its end.
  std::vector<Lh5Code> parse(std::string_view data, size_t start);

 private:
  struct Model;
  std::unique_ptr<Model> model_;
};

/// One chunk parsed on its own.
std::vector<Lh5Code> parse_lh5_optimal(std::string_view data, size_t start = 0);

}  // namespace lzh
