// One text (or one volume of a multi-volume text) being collected block by
// block: a block needs only its own lines, and its data go to a piece of the
// store as soon as the block is whole, so memory stays one block's worth.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ish/block_square.h"
#include "ish/header_record.h"
#include "ish/piece_store.h"
#include "ish/restored_text.h"

namespace ish {

class TextCollector {
 public:
  /// A text of `data_size` file bytes (followed by their 2-byte CRC-16 in
  /// the line stream). With `store` null the text is checked, not kept;
  /// so is a single text whose name has a file held in the store.
  TextCollector(const HeaderRecord& header, std::string record, uint64_t data_size,
                PieceStore* store);
  ~TextCollector();
  TextCollector(const TextCollector&) = delete;
  TextCollector& operator=(const TextCollector&) = delete;

  /// The raw header record, to tell copies from other texts.
  const std::string& record() const { return record_; }
  bool done() const { return done_; }
  /// True once a data line was placed: a header copy after that begins the
  /// text again.
  bool has_data() const { return last_number_ > 0 || block_ > 0; }
  /// A line of this text's packing; true when it decoded with a good CRC
  /// and was placed.
  bool offer(std::string_view line);
  /// The input ended, or another text began.
  void close();
  /// The outcome once done; its piece (if any) passes to the caller.
  RestoredText take_result();

 private:
  int expected_rows() const;
  void end_block();
  void keep(const uint8_t* bytes, size_t size);
  void finish(TextStatus status);

  std::string record_;
  const Packing& packing_;
  BlockSquare square_;
  std::vector<bool> known_;
  std::vector<uint8_t> horizontal_;
  std::string block_bytes_;
  bool has_horizontal_ = false;
  uint64_t data_size_;
  uint64_t stream_done_ = 0;  // stream bytes restored so far (data and CRC)
  uint64_t lines_total_ = 0;
  uint64_t blocks_total_ = 0;
  uint64_t block_ = 0;
  int last_number_ = 0;
  bool done_ = false;
  PieceStore* store_;
  PieceStore::HeldFile held_;  // when result_.name_held
  bool store_failed_ = false;
  uint16_t crc16_ = 0;
  uint8_t stored_crc_[2] = {0, 0};
  RestoredText result_;
};

}  // namespace ish
