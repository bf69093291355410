// HDRCUT.EXE on a full disk on Windows, where no per-process file size
// limit exists: a small drive of its own (scripts/test-windows mounts a
// 512 KiB tmpfs and shows it to Wine as the drive ZUV_FULL_DISK names).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "hdrcut/hdrcut_test_support.h"
#include "testing/run_program.h"

namespace hdrcut {
namespace {

namespace fs = std::filesystem;

TEST(HdrcutFullDisk, EndsWithStatusOneAndLeavesTheFileAsItWas) {
  const char* drive = std::getenv("ZUV_FULL_DISK");
  if (drive == nullptr || *drive == '\0') {
    GTEST_SKIP() << "no small drive: ZUV_FULL_DISK names none (scripts/test-windows sets one up as root)";
  }
  fs::path root = fs::path(std::string(drive) + "\\") / ("hdrcut-" + std::to_string(std::random_device()()));
  fs::create_directories(root / "IN");
  const std::string a = hdrcut::testing::counting_bytes(300000);
  {
    std::ofstream out(root / "IN" / "BIG.BIN", std::ios::binary);
    out.write(a.data(), static_cast<std::streamsize>(a.size()));
    ASSERT_TRUE(out.good()) << "the small drive cannot hold the input";
  }
  test_support::ProgramCall call;
  call.program = test_support::program_path("HDRCUT.EXE");
  call.arguments = {"BIG.BIN"};
  call.environment = {"DOSDRIVES=C=" + root.string()};
  call.directory = (root / "IN").string();
  test_support::ProgramOutcome outcome = test_support::run_program(call);
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.error.find("BIG.BIN"), std::string::npos) << outcome.error;
  std::ifstream kept_file(root / "IN" / "BIG.BIN", std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(kept_file)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(kept == a) << kept.size() << " bytes under the file's own name";
  kept_file.close();
  // No cut copy, no backup: the folder as before.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(root / "IN")) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"BIG.BIN"}));
  std::error_code error;
  fs::remove_all(root, error);
}

}  // namespace
}  // namespace hdrcut
