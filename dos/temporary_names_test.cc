#include "dos/temporary_names.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "dos/memory/memory_dos.h"

namespace dos {
namespace {

// Whatever holds the name sends the caller to the next number; any other
// failure ends the search, and the failed create's reason is kept for the
// report either way.
TEST(TemporaryNames, AHeldNameIsPassedOverAndTheReasonKept) {
  struct Case {
    const char* guards;
    const char* path;
    int create_error;
    bool held;
  };
  const Case cases[] = {
      {"a file", "C:\\TMP\\FILE.TMP", EEXIST, true},
      {"a folder, told by a layer as EISDIR", "C:\\TMP\\DIR.TMP", EISDIR, true},
      {"a device", "C:\\TMP\\DEV.TMP", ENXIO, true},
      {"a folder that cannot be written", "C:\\TMP\\FREE.TMP", EACCES, false},
      {"a full disk", "C:\\TMP\\FREE.TMP", ENOSPC, false},
  };
  MemoryDos dos;
  dos.add_file("C:\\TMP\\FILE.TMP", "held");
  dos.add_directory("C:\\TMP\\DIR.TMP");
  dos.add_device("C:\\TMP\\DEV.TMP");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    errno = c.create_error;
    EXPECT_EQ(temporary_name_is_held(dos, c.path), c.held);
    EXPECT_EQ(errno, c.create_error);
  }
}

}  // namespace
}  // namespace dos
