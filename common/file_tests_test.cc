/*
 * Runs file_exists and dir_exists over one table of paths against a small in-memory disk. Both are
 * asked about each path, so a row shows where the two answers differ. The is_directory test is not
 * covered here.
 */
#include "common/file_tests.h"

#include <gtest/gtest.h>

#include "dos/memory/memory_dos.h"

namespace {

struct ExistsCase {
  const char* path;
  bool file;
  bool dir;
  const char* guards;
};

// The rows depend on the files the test adds below. "S*" fits both SYS.TXT and SUB, but the system
// file is not matched, so only dir_exists says yes.
constexpr ExistsCase kExistsCases[] = {
    {"C:\\WORK\\A.TXT", true, true, "ordinary file"},
    {"C:\\WORK\\RO.TXT", true, true, "read-only files are ordinary"},
    {"C:\\WORK\\HIDDEN.TXT", false, false, "hidden file matches neither"},
    {"C:\\WORK\\SYS.TXT", false, false, "system file matches neither"},
    {"C:\\WORK\\SUB", false, true, "directory: only dir_exists"},
    {"C:\\WORK\\NONE.TXT", false, false, "nothing there"},
    {"C:\\WORK\\*.TXT", true, true, "wildcards: any match counts"},
    {"C:\\WORK\\S*", false, true, "wildcard matching only a directory"},
    {"c:\\work\\a.txt", true, true, "letters in any case"},
};

TEST(FileTests, Cases) {
  dos::MemoryDos memory;
  memory.add_file("C:\\WORK\\A.TXT", "a");
  memory.add_file("C:\\WORK\\RO.TXT", "r", dos::kReadOnly);
  memory.add_file("C:\\WORK\\HIDDEN.TXT", "h", dos::kHidden);
  memory.add_file("C:\\WORK\\SYS.TXT", "s", dos::kSystem);
  memory.add_directory("C:\\WORK\\SUB");
  for (const ExistsCase& c : kExistsCases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(common::file_exists(memory, c.path), c.file);
    EXPECT_EQ(common::dir_exists(memory, c.path), c.dir);
  }
}

}  // namespace
