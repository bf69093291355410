// The pieces in which the scan examines a text-mode file, read in large
// blocks: a line of up to 1023 bytes with its newline, or each 1023-byte piece
// of a longer line, exactly as read_line with a 1024-byte buffer gives them.
// Between candidates the scan passes over whole stretches of the file with
// one block search, never splitting them into lines.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace frontend {

class TextPieces {
 public:
  static constexpr size_t kPieceLimit = 1023;
  static constexpr size_t kBlockSize = 256 * 1024;

  /// Reads `file` (opened in text mode: CR dropped, Ctrl-Z ends it) from where
  /// it stands, block_size bytes at a time (at least 1).
  explicit TextPieces(dos::File& file, size_t block_size = kBlockSize);

  /// The next piece; the view lasts until the next call of either method.
  /// False at the end of the file, or where a read failed (the file's
  /// read_failed() tells which).
  bool next(std::string_view& piece);

  /// Passes over the pieces in which no needle begins, so that next() gives
  /// the first piece that may hold one (needles shorter than a piece). A
  /// needle that crosses the end of its piece stops the skip too: the
  /// caller examines the piece itself. At the end of the file without a
  /// needle, next() then gives false.
  void skip_to_candidate(std::span<const std::string_view> needles);

 private:
  // Moves the unread bytes to the front and reads after them; false (and
  // the end noted) when the file gave nothing more.
  bool top_up();
  // The start of the piece that holds the byte at `at` (not before pos_).
  size_t piece_start_of(size_t at) const;
  // The first place at or after pos_ where a needle begins, or npos; each
  // needle's search is remembered until the buffer moves.
  size_t first_hit(std::span<const std::string_view> needles);

  struct Hit {
    const char* needle;  // the needle's bytes, as given
    size_t length;
    size_t offset;  // in the buffer; npos: none before the end
    bool searched;
  };

  dos::File& file_;
  size_t block_size_;
  std::vector<char> buffer_;
  size_t pos_ = 0;  // the start of the next piece
  size_t end_ = 0;  // the bytes read
  bool ended_ = false;
  std::vector<Hit> hits_;
};

}  // namespace frontend
