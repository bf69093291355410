#include "tools/lha/packing.h"

#include <cstdint>

#include "tools/lha/lh5_encoder.h"

namespace lzh {
namespace {

std::optional<std::string> store_below(std::string_view data, size_t limit) {
  if (data.size() >= limit) return std::nullopt;
  return std::string(data);
}

// The size is known exactly before any block is written, so data that does
// not shrink costs only the parse.
std::optional<std::string> compress_below(std::string_view data, size_t limit) {
  const Lh5Plan plan = plan_lh5(data);
  if (plan.packed_size >= limit) return std::nullopt;
  std::string bytes = encode_lh5_blocks(plan.codes, plan.block_codes);
  // The written size is checked again: a miscount must not let a larger
  // -lh5- member through.
  if (bytes.size() >= limit) return std::nullopt;
  return bytes;
}

// Storing comes first and always fits; a later entry must be strictly
// smaller to win, so ties go to the safer stored form.
constexpr Packing kPackings[] = {
    {"-lh0-", store_below},
    {"-lh5-", compress_below},
};

}  // namespace

const Packing* packing_for(std::string_view method) {
  for (const Packing& p : kPackings) {
    if (method == p.method) return &p;
  }
  return nullptr;
}

PackedData pack_smallest(std::string_view data) {
  PackedData best{nullptr, {}};
  for (const Packing& p : kPackings) {
    const size_t limit = best.packing == nullptr ? SIZE_MAX : best.bytes.size();
    if (std::optional<std::string> bytes = p.pack_below(data, limit)) best = {&p, std::move(*bytes)};
  }
  return best;
}

}  // namespace lzh
