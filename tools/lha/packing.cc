#include "tools/lha/packing.h"

#include "tools/lha/lh5_encoder.h"

namespace lzh {
namespace {

std::string store(std::string_view data) { return std::string(data); }

// The preferred way first: pack_smallest tries them in this order.
constexpr Packing kPackings[] = {
    {"-lh5-", compress_lh5},
    {"-lh0-", store},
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
    std::string bytes = p.pack(data);
    // Ties go to the later entry: storing is the safer form when nothing is gained.
    if (best.packing == nullptr || bytes.size() <= best.bytes.size()) best = {&p, std::move(bytes)};
  }
  return best;
}

}  // namespace lzh
