/*
 * Checks that create_work_file passes over names already held.
 */
#include "frontend/run/work_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dos/memory/memory_dos.h"

namespace frontend {
namespace {

// Candidates count up from 000000, and a file, a directory and a hidden file hold the first three,
// so 000003 is the first free one; the second call gets 000004.
TEST(WorkFile, NameAvoidsEveryKindOfEntry) {
  dos::MemoryDos memory;
  memory.add_file("C:\\BA000000", "");
  memory.add_directory("C:\\BA000001");
  memory.add_file("C:\\BA000002", "", dos::kHidden);
  EXPECT_EQ(create_work_file(memory), std::optional<std::string>("BA000003"));
  EXPECT_EQ(memory.file("C:\\BA000003"), "") << "the name is held from now on";
  EXPECT_EQ(memory.interrupt_removals(), std::vector<std::string>{"BA000003"});
  EXPECT_EQ(create_work_file(memory), std::optional<std::string>("BA000004"));
}

}  // namespace
}  // namespace frontend
