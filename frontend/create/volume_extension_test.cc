/*
 * Pins volume_extension at the turning points of its two forms, just outside its range, and over
 * the whole range for length and uniqueness.
 */
#include "frontend/create/volume_extension.h"

#include <gtest/gtest.h>

#include <set>

namespace frontend {
namespace {

// For 250 the part above 100 is 150: 150 / 10 = 15 steps from 'a' give 'p', and the remainder
// gives 0, so ".ip0".
TEST(VolumeExtension, Ranges) {
  struct Row {
    int16_t n;
    const char* extension;
  } rows[] = {
      {1, ".I01"},   {9, ".I09"},   {99, ".I99"},  {100, ".ia0"}, {109, ".ia9"}, {110, ".ib0"},
      {139, ".id9"}, {140, ".ie0"}, {150, ".if0"}, {160, ".ig0"}, {199, ".ij9"}, {200, ".ik0"},
      {249, ".io9"}, {250, ".ip0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(volume_extension(r.n), std::optional<std::string>(r.extension));
  }
}

TEST(VolumeExtension, OutsideTheSchemeHasNoName) {
  for (int16_t n : {int16_t{0}, int16_t{-1}, int16_t{251}, int16_t{1000}}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(volume_extension(n).has_value());
  }
}

TEST(VolumeExtension, EveryVolumeHasItsOwnShortName) {
  std::set<std::string> seen;
  for (int16_t n = 1; n <= kLastVolumeWithExtension; ++n) {
    std::optional<std::string> extension = volume_extension(n);
    // ASSERT and not EXPECT, because the next lines dereference the optional.
    ASSERT_TRUE(extension.has_value()) << n;
    EXPECT_EQ(extension->size(), 4u) << n;
    EXPECT_TRUE(seen.insert(*extension).second) << "shared by " << n;
  }
}

}  // namespace
}  // namespace frontend
