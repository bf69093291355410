#include "frontend/restore/text_pieces.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dos/memory/memory_dos.h"
#include "frontend/restore/scan_needles.h"

namespace frontend {
namespace {

constexpr char kPath[] = "C:\\LOG.TXT";

// What read_line with the scan's 1024-byte buffer gives: the reference.
std::vector<std::string> line_pieces(dos::MemoryDos& dos) {
  std::unique_ptr<dos::File> file = dos.open(kPath, dos::Mode::kReadText);
  std::vector<std::string> pieces;
  std::string piece;
  while (file->read_line(piece, 1024)) pieces.push_back(piece);
  return pieces;
}

bool holds_a_needle(std::string_view piece, std::span<const std::string_view> needles) {
  for (std::string_view needle : needles) {
    if (piece.find(needle) != std::string_view::npos) return true;
  }
  return false;
}

// Texts built from the bytes that matter: needles and near-misses, CRs
// inside them, lines near 1023 bytes, and now and then a Ctrl-Z.
std::string random_text(std::mt19937& random) {
  const std::string fragments[] = {
      "<<< ", "<<", "<", " ", "!!!", "!", "\r", "\n", "\r\n", "<<\r< ", "!!\r!", "abc", "\x81<<< ",
      "<<< F.LZH for MS-DOS ( use ish ) [ 3 lines ] >>>\r\n", "!!S\"!!!x\r\n",
  };
  std::string text;
  int parts = static_cast<int>(random() % 60);
  for (int i = 0; i < parts; ++i) {
    unsigned pick = random() % 40;
    if (pick < 15) {
      text += fragments[pick];
    } else if (pick < 18) {
      // A run that brings the next needle near a 1023-byte piece edge.
      text += std::string(1015 + random() % 16, 'x');
    } else if (pick == 18 && random() % 4 == 0) {
      text += '\x1a';
    } else {
      text += std::string(random() % 30, 'y');
    }
  }
  return text;
}

TEST(TextPieces, NextGivesThePiecesOfReadLine) {
  std::mt19937 random(11);
  const size_t blocks[] = {1, 2, 5, 1023, 1024, 4096, TextPieces::kBlockSize};
  for (int round = 0; round < 400; ++round) {
    dos::MemoryDos dos;
    dos.add_file(kPath, random_text(random));
    std::vector<std::string> expected = line_pieces(dos);
    size_t block = blocks[round % std::size(blocks)];
    std::unique_ptr<dos::File> file = dos.open(kPath, dos::Mode::kReadText);
    TextPieces pieces(*file, block);
    std::vector<std::string> got;
    std::string_view piece;
    while (pieces.next(piece)) got.emplace_back(piece);
    ASSERT_EQ(got, expected) << "round " << round << ", block " << block;
  }
}

// The scan's own use: skips between pieces, and pieces read straight after
// one another (the mark lines). Whatever is skipped holds no needle, and
// what is given is the very piece read_line would give at that point.
TEST(TextPieces, SkipsOnlyPiecesWithoutANeedle) {
  std::mt19937 random(5);
  const size_t blocks[] = {1, 3, 17, 1000, 1030, 65536};
  for (int round = 0; round < 600; ++round) {
    dos::MemoryDos dos;
    dos.add_file(kPath, random_text(random));
    std::vector<std::string> expected = line_pieces(dos);
    size_t block = blocks[round % std::size(blocks)];
    std::unique_ptr<dos::File> file = dos.open(kPath, dos::Mode::kReadText);
    TextPieces pieces(*file, block);
    SCOPED_TRACE(testing::Message() << "round " << round << ", block " << block);
    size_t at = 0;  // the next piece of the reference
    std::string_view piece;
    bool skip = false;
    std::span<const std::string_view> needles;
    for (;;) {
      skip = random() % 3 != 0;
      needles = random() % 2 == 0 ? std::span<const std::string_view>(kHeaderNeedles) : kHeaderOrMarkNeedles;
      if (skip) pieces.skip_to_candidate(needles);
      if (!pieces.next(piece)) break;
      if (skip) {
        while (at < expected.size() && expected[at] != piece) {
          ASSERT_FALSE(holds_a_needle(expected[at], needles)) << "skipped: " << expected[at];
          ++at;
        }
      }
      ASSERT_LT(at, expected.size()) << "a piece read_line never gives: " << piece;
      ASSERT_EQ(piece, expected[at]);
      ++at;
    }
    // The end: read_line has nothing more either, or the last skip passed
    // over the rest for want of its needles.
    if (!skip) {
      EXPECT_EQ(at, expected.size());
    }
    for (; at < expected.size(); ++at) {
      ASSERT_FALSE(holds_a_needle(expected[at], needles)) << "lost: " << expected[at];
    }
  }
}

TEST(TextPieces, AFileWithoutNeedlesIsPassedOverWhole) {
  dos::MemoryDos dos;
  dos.add_file(kPath, std::string(5000, 'a') + "\r\n<< <\r\n" + std::string(3000, '!') + "\n");
  std::unique_ptr<dos::File> file = dos.open(kPath, dos::Mode::kReadText);
  TextPieces pieces(*file, 100);
  pieces.skip_to_candidate(kHeaderNeedles);
  std::string_view piece;
  EXPECT_FALSE(pieces.next(piece));
  EXPECT_FALSE(file->read_failed());
}

TEST(TextPieces, AReadErrorEndsThePiecesAndIsTold) {
  dos::MemoryDos dos;
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
  dos.add_file(kPath, text + "<<< F.LZH for MS-DOS ( use ish ) [ 3 lines ] >>>\r\n");
  dos.fail_reads_after(kPath, 500);
  std::unique_ptr<dos::File> file = dos.open(kPath, dos::Mode::kReadText);
  TextPieces pieces(*file, 64);
  pieces.skip_to_candidate(kHeaderNeedles);
  std::string_view piece;
  EXPECT_FALSE(pieces.next(piece));
  EXPECT_TRUE(file->read_failed());
}

}  // namespace
}  // namespace frontend
