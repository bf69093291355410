// The ways this tool packs a member's data: stored (-lh0-) and compressed
// (-lh5-), each behind the same narrow type and picked from one table.
#pragma once

#include <string>
#include <string_view>

namespace lzh {

struct Packing {
  const char* method;                       // the five bytes of the header, "-lh5-"
  std::string (*pack)(std::string_view data);
};

/// The data packed the smallest way: -lh5- unless that is not smaller than
/// the data itself (empty data included), then -lh0-.
struct PackedData {
  const Packing* packing;
  std::string bytes;
};
PackedData pack_smallest(std::string_view data);

/// The packing for a method name, or nullptr.
const Packing* packing_for(std::string_view method);

}  // namespace lzh
