// The ways this tool packs a member's data: stored (-lh0-) and compressed
// (-lh5-), as write_member chooses between them.
#pragma once

#include <string>
#include <string_view>

namespace lzh {

struct Packing {
  const char* method;  // the five bytes of the header, "-lh5-"
};

/// The data packed the way write_member packs it: -lh5- when that is
/// smaller than the data itself, otherwise (empty data included) -lh0-.
struct PackedData {
  const Packing* packing;
  std::string bytes;
};
PackedData pack_smallest(std::string_view data);

/// The packing for a method name, or nullptr.
const Packing* packing_for(std::string_view method);

}  // namespace lzh
