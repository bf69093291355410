// The shared archives made by other archivers: every member with its name
// as stored, its size and the SHA-256 of its data; the truncated one
// reported as such.
#include <gtest/gtest.h>


#include "ish/sha256_for_tests.h"
#include "tools/lha/archive_reader.h"
#include "tools/lha/lzh_fixture.h"
#include "tools/lha/member_name.h"

namespace lzh {
namespace {

using testing::lzh_fixture;

// What one member must turn out to be. For directories and links the test compares the kind alone
// and looks at none of the other fields.
struct FixtureMember {
  MemberKind kind;
  const char* name;  // file name as extracted: stored case, no directory
  uint64_t size;
  const char* sha256;  // of the extracted data; empty for non-files
};

// Members are listed in archive order, because the test pairs them with the listing by index.
struct FixtureCase {
  const char* archive;
  std::vector<FixtureMember> members;
  ArchiveEnd end;
};

// Digests shared by several entries: the same text packed by different archivers, with different
// header levels and methods, must come out as the same bytes.
constexpr const char* kGpl = "8177f97513213526df2cf6184d8ff986c675afb514d4e68a404010521b880643";
constexpr const char* kHello = "a948904f2f0f479b8f8197694b30184b0d2ed1c1cd2a1ec0fb85d299a192a447";

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Each archive here ends cleanly; the truncated one has a test of its own.
const std::vector<FixtureCase>& fixture_cases() {
  static const std::vector<FixtureCase> cases = {
      {"explzh_723/h0_lh5.lzh", {{MemberKind::kFile, "gpl-2", 18092, kGpl}}, ArchiveEnd::kClean},
      {"explzh_723/h1_subdir.lzh",
       {{MemberKind::kDirectory, "", 0, ""},
        {MemberKind::kDirectory, "", 0, ""},
        {MemberKind::kFile, "hello.txt", 12, kHello}},
       ArchiveEnd::kClean},
      {"lengths/lh1-0.lzh",
       {{MemberKind::kFile, "0.bin", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}},
       ArchiveEnd::kClean},
      {"lha213/lh0.lzh",
       {{MemberKind::kFile, "GPL-2.GZ", 6829, "5c423e9bdf915d23972369959f5a71bfbcc1d32d09fb8d7198755861d289966e"}},
       ArchiveEnd::kClean},
      {"lha213/lh5.lzh", {{MemberKind::kFile, "GPL-2", 18092, kGpl}}, ArchiveEnd::kClean},
      {"lha213/lh5_long.lzh",
       {{MemberKind::kFile, "LONG.TXT", 1241658, "1211b353951c19b6e69a28c1f7ed5bdf123015e6e22b5d3109135c76f8488188"}},
       ArchiveEnd::kClean},
      {"lha213/subdir.lzh", {{MemberKind::kFile, "HELLO.TXT", 12, kHello}}, ArchiveEnd::kClean},
      {"lha_os2_208/lfn.lzh",
       {{MemberKind::kFile, "Long Filename.txt", 14,
         "13dd7774cadfb09f8732ec2cc183916c9d0304dc6e7fa6640f6cefefae4cba12"}},
       ArchiveEnd::kClean},
      {"lha_unix114i/h1_symlink.lzh", {{MemberKind::kLink, "", 0, ""}}, ArchiveEnd::kClean},
      {"lha_unix114i/h2_lh5.lzh", {{MemberKind::kFile, "gpl-2", 18092, kGpl}}, ArchiveEnd::kClean},
      {"libarchive/filename_cp932.lzh",
       {{MemberKind::kFile, "\x8A\xBF\x8E\x9A.txt", 8,
         "c10ea15c5a50c023e587aa64e25c1dd409adb5e2fad9c446d72288950893612e"},
        {MemberKind::kFile, "\x95\x5C.txt", 4, "a330395cc0a53ad1207736546afff4735940937564bbf75ce1edad40780d9139"}},
       ArchiveEnd::kClean},
      {"regression/multiple.lzh",
       {{MemberKind::kFile, "file1.txt", 11, "7ca46ed8705ae80e983715aa2d60e4c49c87465c9d9467cafddf02bfadf6fc77"},
        {MemberKind::kFile, "file2-1.txt", 15, "9b83cf67a89634ec120a8f6a89e94f197f39e8fa1707d6e9f565a8d8aac94d6d"},
        {MemberKind::kFile, "file2-2.txt", 15, "e6d8ac4709bb9c6e5faef29289b260fab180fc30247b4d56d533d3e7b294294e"},
        {MemberKind::kFile, "file3.txt", 11, "7ebd9253943ba3a0e5a56cea696b802091218b49747fd5e9fea9604126eef25f"},
        {MemberKind::kFile, "file4.txt", 12, "ada8212b44b634cd568891499901c6517c88d272087d2e16eb88cce12868d477"}},
       ArchiveEnd::kClean},
      // -lhx-: the -lh7- family with a larger window (UNLHA32.DLL).
      {"unlha32/h2_lhx.lzh", {{MemberKind::kFile, "GPL-2", 18092, kGpl}}, ArchiveEnd::kClean},
      {"unlha32/lhx_long.lzh",
       {{MemberKind::kFile, "long.txt", 1241658, "1211b353951c19b6e69a28c1f7ed5bdf123015e6e22b5d3109135c76f8488188"}},
       ArchiveEnd::kClean},
      // The stored methods of LArc (-lz4-) and PMarc (-pm0-, padded to a
      // whole number of CP/M records).
      {"larc333/lz4.lzs",
       {{MemberKind::kFile, "GPL-2.GZ", 6829, "5c423e9bdf915d23972369959f5a71bfbcc1d32d09fb8d7198755861d289966e"}},
       ArchiveEnd::kClean},
      {"pmarc124/pm0.pma",
       {{MemberKind::kFile, "GPL-2.GZ", 6912, "839399ab34fc0c2319b850cbabd0fbd3b7dd79ee36453f8d3d44dc5a600ab1b1"}},
       ArchiveEnd::kClean},
  };
  return cases;
}

TEST(Fixtures, EveryMemberReadsAsPublished) {
  for (const FixtureCase& c : fixture_cases()) {
    SCOPED_TRACE(c.archive);
    const std::string archive = lzh_fixture(c.archive);
    // Stops here if the fixture gave no bytes, rather than letting every later check fail for the
    // same reason.
    ASSERT_FALSE(archive.empty());
    ArchiveListing listing = list_archive(archive);
    EXPECT_EQ(listing.end, c.end);
    // Fatal, since the loop uses one index for both lists. A failed ASSERT leaves the whole test,
    // so the fixtures after this one are not checked in that run.
    ASSERT_EQ(listing.members.size(), c.members.size());
    for (size_t i = 0; i < c.members.size(); ++i) {
      const FixtureMember& expected = c.members[i];
      const MemberEntry& member = listing.members[i];
      SCOPED_TRACE("member " + std::to_string(i + 1));
      ASSERT_EQ(member.kind, expected.kind);
      if (expected.kind != MemberKind::kFile) continue;
      // The same call extract_file makes, so the name compared is the one a file would get on
      // disk. If the name is refused, the reason is printed with the mismatch.
      NameCheck name = plain_member_name(member.header.name, member.header.name_from_extension,
                                         member.header.directory);
      EXPECT_EQ(name.name, expected.name) << name.refusal;
      // The size the header states. For the -pm0- member that is the padded one: 6829 bytes fill
      // 53 records of 128 and part of another, so 54 records or 6912 bytes are stored.
      EXPECT_EQ(member.header.original_size, expected.size);
      std::string data;
      // The data arrives in pieces, and returning true asks for the next one; returning false
      // would stop the reading.
      EXPECT_EQ(member_data(archive, member, [&](std::string_view piece) {
                  data += piece;
                  return true;
                }),
                DataResult::kOk);
      // Checked apart from kOk, which rests on the archive's own length and CRC-16: a digest from
      // outside also catches wrong data that happens to match those.
      EXPECT_EQ(ish::testing_support::sha256_hex(data), expected.sha256);
    }
  }
}

TEST(Fixtures, TruncatedArchiveIsReported) {
  const std::string archive = lzh_fixture("regression/truncated.lzh");
  ArchiveListing listing = list_archive(archive);
  // The cut shows already in the listing, yet the member is still listed, so its name can be
  // reported.
  EXPECT_EQ(listing.end, ArchiveEnd::kTruncated);
  // Fatal, as members[0] is used from here on.
  ASSERT_EQ(listing.members.size(), 1u);
  EXPECT_EQ(listing.members[0].header.name, "GPL-2");
  size_t delivered = 0;
  // Reading the member must report the cut as well, not just the listing. The sink accepts
  // everything, so the result cannot come from a refusal on its side.
  EXPECT_EQ(member_data(archive, listing.members[0], [&](std::string_view piece) {
              delivered += piece.size();
              return true;
            }),
            DataResult::kTruncated);
  EXPECT_EQ(delivered, 0u) << "no partial data reaches the sink";
}

// The faults that a clean end must not hide: liblhasa itself reports all of
// them as an ordinary end of the archive.
TEST(Fixtures, DamageIsToldFromACleanEnd) {
  const std::string good = lzh_fixture("lha213/lh5.lzh");
  std::string bad_crc = good;
  // Flips a single bit. The listing is still expected to end cleanly, so the byte must lie in the
  // packed data, where the CRC alone can tell.
  bad_crc[40] = static_cast<char>(bad_crc[40] ^ 0x10);
  // Two whole archives in a row, to be turned into one archive of two members whose second header
  // is bad.
  std::string bad_checksum = good + good;
  // Left in, this marker would end the listing before the second header was reached.
  bad_checksum.erase(good.size() - 1, 1);  // drop the first end marker
  // With the marker gone the second header starts at good.size() - 1, and its checksum is the byte
  // after its first. For an archive of 100 bytes, byte 99 is erased, the second header starts at
  // 99 and its checksum is at 100.
  bad_checksum[good.size() - 1 + 1] ^= 0x01;  // second header's checksum byte
  struct Case {
    const char* guards;
    std::string archive;
    ArchiveEnd end;
    // The result of reading the first member, which may be whole although the archive is damaged
    // further on. Where no member is listed it is not compared.
    DataResult first;
  };
  // A missing end marker after a whole member still counts as a clean end. A cut inside the first
  // header gives kNotArchive, not kTruncated, as no member was found to show that this is an
  // archive.
  const Case cases[] = {
      {"flipped data bit: CRC error", bad_crc, ArchiveEnd::kClean, DataResult::kDamaged},
      {"second header with a wrong checksum", bad_checksum, ArchiveEnd::kDamaged, DataResult::kOk},
      {"no end marker after a whole member", good.substr(0, good.size() - 1), ArchiveEnd::kClean, DataResult::kOk},
      {"text after the end marker is ignored", good + "trailing text", ArchiveEnd::kClean, DataResult::kOk},
      {"cut inside the header", good.substr(0, 20), ArchiveEnd::kNotArchive, DataResult::kOk},
      {"empty file", "", ArchiveEnd::kNotArchive, DataResult::kOk},
      {"some other file", "hello, world\n", ArchiveEnd::kNotArchive, DataResult::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    ArchiveListing listing = list_archive(c.archive);
    EXPECT_EQ(listing.end, c.end);
    // The kNotArchive cases stop here, having no member to read.
    if (listing.members.empty()) continue;
    // The sink never refuses a piece, so the result is the reader's own verdict on the data.
    EXPECT_EQ(member_data(c.archive, listing.members[0], [](std::string_view) { return true; }), c.first);
  }
}

}  // namespace
}  // namespace lzh
