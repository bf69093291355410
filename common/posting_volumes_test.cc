// Which files belong to a posting saved as separate files, and in which order.
#include "common/posting_volumes.h"

#include <gtest/gtest.h>

#include "dos/memory/memory_dos.h"

namespace common {
namespace {

// The rows sit at the edges of each range: I99 is followed by IA0 as 100, and IP0 as 250 is the
// last number accepted.
TEST(VolumeOrder, Extensions) {
  struct Case {
    const char* name;
    std::optional<int> order;
  };
  const Case cases[] = {
      {"BIG.ISH", 0},   {"big.ish", 0},  {"BIG.I01", 1},      {"big.i09", 9},       {"BIG.I99", 99},
      {"BIG.ia0", 100}, {"BIG.IA9", 109}, {"BIG.io9", 249},    {"BIG.ip0", 250},     {"BIG.ip1", std::nullopt},
      {"BIG.iq0", std::nullopt},         {"BIG.I00", std::nullopt}, {"BIG.I1", std::nullopt},
      {"BIG.TXT", std::nullopt},         {"BIG", std::nullopt},     {"BIG.I1A", std::nullopt},
      {"BIG.J01", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(volume_order(c.name), c.order) << c.name;
}

TEST(PostingFiles, TheVolumesBesideAFileInVolumeOrder) {
  dos::MemoryDos dos;
  // The names are added out of order, so the result depends on the sort. BIGGER and BI would slip
  // in if main names were compared only by their beginning.
  for (const char* name : {"BIG.I10", "BIG.ia0", "BIG.I02", "big.i01", "BIG.ISH", "BIG.TXT", "BIGGER.I03", "BI.I04"})
    dos.add_file(std::string("C:\\P\\") + name, "x");
  // This directory and the device below have valid volume extensions, so only the check of the
  // entry kind keeps them out.
  dos.add_directory("C:\\P\\BIG.I05");
  dos.add_device("C:\\P\\BIG.I06");
  EXPECT_EQ(posting_files(dos, "C:\\P\\BIG.I02"),
            (std::vector<std::string>{"C:\\P\\BIG.ISH", "C:\\P\\big.i01", "C:\\P\\BIG.I02", "C:\\P\\BIG.I10",
                                      "C:\\P\\BIG.ia0"}));
  // BIG.TXT supplies the main name but is not in the list itself.
  EXPECT_EQ(posting_files(dos, "C:\\P\\BIG.TXT").size(), 5u) << "the named file need not be a volume";
  EXPECT_TRUE(posting_files(dos, "C:\\P\\OTHER.I01").empty());
}

}  // namespace
}  // namespace common
