/*
 * Builds the packings' character tables at compile time from lists of byte ranges. The order of
 * the ranges is part of the encoding, since a character's index is its place in the list;
 * reordering them changes what the packings read and write. The accessors return references to
 * these constants, valid for the whole run.
 */
#include "ish/alphabets.h"

#include <initializer_list>
#include <utility>

namespace ish {
namespace {

using Range = std::pair<uint8_t, uint8_t>;  // inclusive byte range

constexpr Alphabet make_alphabet(std::initializer_list<Range> ranges) {
  Alphabet a{};
  // Zero is a valid index, so a zeroed reverse map would take bytes outside the table for its
  // first character.
  for (auto& entry : a.to_index) entry = kNotInTable;
  for (const Range& r : ranges) {
    // An int counter ends the loop even for a range up to 0xFF, where a uint8_t would wrap to 0.
    for (int b = r.first; b <= r.second; ++b) {
      a.to_char[a.size] = static_cast<uint8_t>(b);
      a.to_index[b] = static_cast<int16_t>(a.size);
      ++a.size;
    }
  }
  return a;
}

// 0x21 and 0x22 get indexes 0 and 1; 0x23 is left out, so 0x24 gets 2.
constexpr Alphabet kJ7 = make_alphabet({{0x21, 0x22}, {0x24, 0x2D}, {0x2F, 0x5F}, {0x61, 0x7E}});
// 3F sits before 2F: the table is not in byte order there.
constexpr Alphabet kJ8 = make_alphabet(
    {{0x23, 0x23}, {0x25, 0x27}, {0x29, 0x29}, {0x2B, 0x2C}, {0x3F, 0x3F}, {0x2F, 0x2F},
     {0x32, 0x32}, {0x34, 0x3E}, {0x41, 0x49}, {0x4B, 0x4C}, {0x4E, 0x4F}, {0x52, 0x52},
     {0x54, 0x5E}, {0x61, 0x6E}, {0x70, 0x76}, {0x78, 0x7A}, {0x7C, 0x7C}, {0xA1, 0xAC},
     {0xAE, 0xB2}, {0xB4, 0xBE}, {0xC0, 0xCC}, {0xCE, 0xD2}, {0xD4, 0xDE}});
// Not in byte order: 0x30 has index 86, while 0x31 starts the last range at 167.
constexpr Alphabet kSj = make_alphabet({{0x40, 0x5F}, {0x61, 0x7E}, {0x27, 0x2F}, {0x89, 0x97},
                                        {0x30, 0x30}, {0x99, 0x9F}, {0xA1, 0xE9}, {0x31, 0x3F}});
constexpr Alphabet kSj2 = make_alphabet({{0x40, 0x5F}, {0x61, 0x7E}, {0x80, 0x9F}, {0xA1, 0xF8}});
constexpr Alphabet kSjn = make_alphabet({{0x89, 0x97}, {0x99, 0x9F}, {0xE0, 0xE9}});

// Catches a mistyped range that changes a count, but not ranges in the wrong order.
static_assert(kJ7.size == 91 && kJ8.size == 128 && kSj.size == 182 && kSj2.size == 182 &&
              kSjn.size == 32);

}  // namespace

const Alphabet& j7_alphabet() { return kJ7; }
const Alphabet& j8_alphabet() { return kJ8; }
const Alphabet& sj_alphabet() { return kSj; }
const Alphabet& sj2_alphabet() { return kSj2; }
const Alphabet& sjn_alphabet() { return kSjn; }

}  // namespace ish
