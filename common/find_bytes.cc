#include "common/find_bytes.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common {
namespace {

// The standard search, for what the block loop below leaves over (memmem
// is no part of every host's C library).
size_t library_find(const char* data, size_t size, std::string_view needle) {
  return std::string_view(data, size).find(needle);
}

}  // namespace

size_t find_bytes(std::string_view haystack, std::string_view needle) {
  const size_t length = needle.size();
  if (length == 0 || haystack.size() < length) return std::string_view::npos;
  const char* data = haystack.data();
  const size_t size = haystack.size();
  if (length == 1) {
    const void* hit = std::memchr(data, needle[0], size);
    return hit == nullptr ? std::string_view::npos : static_cast<size_t>(static_cast<const char*>(hit) - data);
  }
  size_t start = 0;
#if defined(__SSE2__)
  // Sixteen places at a time: where the needle's first and last bytes both
  // stand at the right distance, the bytes between are compared. glibc's
  // memmem tests a hash per position and is several times slower on text.
  const __m128i first = _mm_set1_epi8(needle.front());
  const __m128i last = _mm_set1_epi8(needle.back());
  auto candidates = [&](size_t at) {
    const __m128i at_first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i at_last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + length - 1));
    return _mm_and_si128(_mm_cmpeq_epi8(at_first, first), _mm_cmpeq_epi8(at_last, last));
  };
  for (; start + length - 1 + 16 <= size; start += 16) {
    // Four steps with one test where they fit: on text most hold no pair.
    if (start + length - 1 + 64 <= size) {
      const __m128i any = _mm_or_si128(_mm_or_si128(candidates(start), candidates(start + 16)),
                                       _mm_or_si128(candidates(start + 32), candidates(start + 48)));
      if (_mm_movemask_epi8(any) == 0) {
        start += 48;
        continue;
      }
    }
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(candidates(start)));
    while (mask != 0) {
      size_t place = start + static_cast<size_t>(__builtin_ctz(mask));
      if (std::memcmp(data + place + 1, needle.data() + 1, length - 2) == 0) return place;
      mask &= mask - 1;
    }
  }
#endif
  size_t rest = library_find(data + start, size - start, needle);
  return rest == std::string_view::npos ? rest : start + rest;
}

}  // namespace common
