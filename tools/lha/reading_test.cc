// What LHA.EXE reads of archives written by other archivers: level-2
// headers as OS-9 LHa lays them out, absolute stored paths, methods it
// does not decode.
#include <gtest/gtest.h>

#include "dos/memory/memory_dos.h"
#include "tools/lha/archive_reader.h"
#include "tools/lha/crafted_members.h"
#include "tools/lha/lha_command.h"

namespace lzh {
namespace {

using testing::level0_member;
using testing::level2_member;

int lha(dos::MemoryDos& dos, std::vector<std::string> arguments, std::string* output = nullptr) {
  return run_lha(dos, arguments, [&](std::string_view bytes) {
    if (output != nullptr) *output += bytes;
    return true;
  });
}

TEST(Reading, Level2HeadersOfOs9LhaExtract) {
  struct Case {
    const char* guards;
    char os;
    size_t padding;
    size_t uncounted;
  };
  // OS-9/68K LHa's stated size leaves out the two bytes after the chain's
  // end; liblhasa starts the data after them. Other systems count every byte.
  const Case cases[] = {
      {"OS-9/68K: two padding bytes after the chain's end, not counted", 'K', 2, 2},
      {"OS-9/68K: the chain itself reaching two bytes past the stated size", 'K', 0, 2},
      {"Unix: padding counted in the size", 'U', 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    const std::string archive = level2_member("A.TXT", "first member\r\n", c.os, c.padding, c.uncounted) +
                                level2_member("B.TXT", "second member\r\n", c.os, c.padding, c.uncounted) +
                                std::string(1, '\0');
    dos::MemoryDos dos;
    dos.add_file("C:\\OS9.LZH", archive);
    dos.add_directory("C:\\OUT");
    EXPECT_EQ(lha(dos, {"e", "OS9.LZH", "OUT"}), kAllDone) << dos.console_error_text();
    EXPECT_EQ(dos.file("C:\\OUT\\A.TXT"), "first member\r\n");
    EXPECT_EQ(dos.file("C:\\OUT\\B.TXT"), "second member\r\n");
    std::string names;
    EXPECT_EQ(lha(dos, {"l", "-n1", "OS9.LZH"}, &names), kAllDone);
    EXPECT_EQ(names, "A.TXT\r\nB.TXT\r\n");
  }
}

TEST(Reading, AbsolutePathsExtractUnderTheirBaseName) {
  // The second X.TXT, from another folder, meets the first one's file.
  const std::string archive = level0_member("\\SUBDIR\\X.TXT", "from subdir") + level0_member("\\Y.TXT", "root") +
                              level0_member("\\OTHER\\X.TXT", "from other") + std::string(1, '\0');
  dos::MemoryDos dos;
  dos.add_file("C:\\ABS.LZH", archive);
  dos.add_directory("C:\\OUT");
  EXPECT_EQ(lha(dos, {"e", "ABS.LZH", "C:\\OUT\\"}), kSomethingRefused);
  EXPECT_EQ(dos.file("C:\\OUT\\X.TXT"), "from subdir");
  EXPECT_EQ(dos.file("C:\\OUT\\Y.TXT"), "root");
  EXPECT_NE(dos.console_error_text().find("C:\\OUT\\X.TXT: already exists, skipped"), std::string::npos)
      << dos.console_error_text();
  EXPECT_EQ(dos.listing(), (std::vector<std::string>{"C:\\ABS.LZH", "C:\\OUT\\", "C:\\OUT\\X.TXT", "C:\\OUT\\Y.TXT"}))
      << "nothing written outside the destination, no folder made";
}

TEST(Reading, OnlyTheMethodsOfThisToolAreDecoded) {
  for (const char* method :
       {"-lh0-", "-lh1-", "-lh4-", "-lh5-", "-lh6-", "-lh7-", "-lhx-", "-lzs-", "-lz5-", "-lz4-", "-pm0-"}) {
    EXPECT_TRUE(is_supported_method(method)) << method;
  }
  for (const char* method : {"-pm2-", "-pm1-", "-lh8-", "-lhd-", "-lhy-", "-ari-", "lh5--"}) {
    EXPECT_FALSE(is_supported_method(method)) << method;
  }
}

TEST(Reading, OtherMethodsAreRefusedByName) {
  // -pm2- data that liblhasa would try to decode, after a good member.
  const std::string archive = level0_member("GOOD.TXT", "kept") +
                              level0_member("PM2.BIN", std::string("\xFF\xFE\x00\x13\x80\x7F\x01\x02", 8), "-pm2-") +
                              std::string(1, '\0');
  dos::MemoryDos dos;
  dos.add_file("C:\\PM.LZH", archive);
  EXPECT_EQ(lha(dos, {"e", "PM.LZH"}), kInputUnusable);
  EXPECT_NE(dos.console_error_text().find("PM2.BIN: unsupported method -pm2-, no file written"), std::string::npos)
      << dos.console_error_text();
  EXPECT_EQ(dos.file("C:\\GOOD.TXT"), "kept");
  EXPECT_FALSE(dos.exists("C:\\PM2.BIN"));
  EXPECT_EQ(dos.listing().size(), 2u) << "no temporary file left";
  const ArchiveListing listing = list_archive(archive);
  ASSERT_EQ(listing.members.size(), 2u);
  bool called = false;
  EXPECT_EQ(member_data(archive, listing.members[1], [&](std::string_view) { return called = true; }),
            DataResult::kUnsupportedMethod);
  EXPECT_FALSE(called) << "nothing decoded";
}

}  // namespace
}  // namespace lzh

namespace lzh {
namespace {

// Every cut and every single changed byte of a small archive: the reader
// never gives data other than the members' own, and a cut is never a
// clean end after the last whole member is gone.
TEST(Reading, DamageNeverGivesOtherData) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + " of the text\r\n";
  dos::MemoryDos maker;
  maker.add_file("C:\\A.TXT", text);
  maker.add_file("C:\\B.BIN", "stored bytes");
  ASSERT_EQ(lha(maker, {"a", "X.LZH", "A.TXT", "B.BIN"}), kAllDone);
  const std::string archive = *maker.file("C:\\X.LZH");
  const std::string originals[] = {text, "stored bytes"};
  auto check = [&](const std::string& damaged, const std::string& what) {
    const ArchiveListing listing = list_archive(damaged);
    ASSERT_LE(listing.members.size(), 2u) << what;
    for (size_t m = 0; m < listing.members.size(); ++m) {
      std::string data;
      const DataResult result = member_data(
          damaged, listing.members[m],
          [&](std::string_view piece) {
            data += piece;
            return true;
          },
          64);
      if (result == DataResult::kOk) {
        const bool known = data == originals[0] || data == originals[1];
        EXPECT_TRUE(known) << what << ", member " << m;
      }
    }
  };
  for (size_t cut = 0; cut < archive.size(); ++cut) {
    check(archive.substr(0, cut), "cut at " + std::to_string(cut));
    const ArchiveListing listing = list_archive(archive.substr(0, cut));
    if (listing.members.size() == 2) {
      const MemberEntry& last = listing.members[1];
      if (last.data_offset + last.header.packed_size > cut) {
        EXPECT_EQ(listing.end, ArchiveEnd::kTruncated) << cut;
      }
    }
  }
  for (size_t at = 0; at < archive.size(); ++at) {
    std::string damaged = archive;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    check(damaged, "byte " + std::to_string(at) + " changed");
  }
}

}  // namespace
}  // namespace lzh
