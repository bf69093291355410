// The lazy -lh5- parse over hash chains: the yardstick the tests and the
// benchmarks hold the optimal parse of the writer against.
#pragma once

#include <string_view>
#include <vector>

#include "tools/lha/lh5_code.h"

namespace lzh {

/// The codes that reproduce data[start..]; the bytes before `start` are
/// history that matches may reach back into. Matches never reach before
/// the start of the data nor past its end.
std::vector<Lh5Code> parse_lh5(std::string_view data, size_t start = 0);

}  // namespace lzh
