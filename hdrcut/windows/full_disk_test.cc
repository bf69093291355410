// HDRCUT.EXE on a full disk on Windows, where no per-process file size
// limit exists: a small drive of its own (scripts/test-windows mounts a
// 512 KiB tmpfs and shows it to Wine as the drive ZUV_FULL_DISK names).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "hdrcut/hdrcut_test_support.h"
#include "testing/run_program.h"

namespace hdrcut {
namespace {

namespace fs = std::filesystem;

TEST(HdrcutFullDisk, EndsWithStatusOneAndKeepsTheBackup) {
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
  EXPECT_NE(outcome.error.find("BIG.000"), std::string::npos) << outcome.error;
  std::ifstream backup(root / "IN" / "BIG.000", std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(backup)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(kept == a) << kept.size() << " bytes kept";
  if (fs::exists(root / "IN" / "BIG.BIN")) {
    EXPECT_LT(fs::file_size(root / "IN" / "BIG.BIN"), a.size() - 128) << "the new file cannot be whole";
  }
  backup.close();
  std::error_code error;
  fs::remove_all(root, error);
}

}  // namespace
}  // namespace hdrcut
