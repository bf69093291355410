// Finds the ISH texts in a stream of lines and restores the files they
// carry. Lines come one at a time from any source (one file, several files
// in a row, another reading of a line that was not taken); each is a header,
// a header copy, a data line of the text being read, or nothing of ours.
// Lines are placed by their own numbers, up to two lost lines a block are
// rebuilt, and the volumes of a multi-volume text are joined in whatever
// order they came. Restored bytes go to a PieceStore block by block.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ish/header_record.h"
#include "ish/header_spotter.h"
#include "ish/piece_store.h"
#include "ish/restored_text.h"
#include "ish/text_collector.h"

namespace ish {

/// Whether the file of a text is wanted (its bytes are kept in the store);
/// an unwanted text is still read, so that its lines are taken.
using KeepText = std::function<bool(const HeaderRecord&)>;

class TextFinder {
 public:
  /// `store` receives the files; `keep` null keeps every text.
  explicit TextFinder(PieceStore& store, KeepText keep = nullptr);
  ~TextFinder();
  TextFinder(const TextFinder&) = delete;
  TextFinder& operator=(const TextFinder&) = delete;

  /// One line with its control bytes dropped (as LineReader gives them).
  /// True when it was taken: a header, a copy of one, or a data line of the
  /// current text whose CRC held (also one that only closed the text). A
  /// line not taken changed nothing.
  bool line(std::string_view text);
  /// The input ended: the open text is closed and volume sets are joined.
  /// Called once, after the last line of the last source.
  void end();
  /// The texts whose outcome is settled, in the order their first headers
  /// appeared; they leave the finder (and their pieces pass to the caller).
  /// A multi-volume text is settled at end(), and holds back later ones.
  std::deque<RestoredText> take_ready();
  /// True when take_ready() would hand out a text.
  bool has_ready() const { return !settled_.empty() && settled_.front(); }
  /// True while a text is being read: only then can a data line be taken,
  /// at other times only a header line.
  bool in_text() const { return current_ && !current_->done(); }
  /// Texts seen so far, taken or not.
  uint64_t texts_seen() const { return first_index_ + results_.size(); }

 private:
  struct VolumeSet {
    uint64_t result_index = 0;  // absolute, counted from the first text
    uint64_t volume_count = 0;
    bool keep = true;
    std::map<int, RestoredText> volumes;  // restored volumes by number
  };

  bool start(const HeaderRecord& header, const std::string& record);
  void close_current();
  void join(VolumeSet& set);
  RestoredText& result_at(uint64_t index) { return results_[index - first_index_]; }

  PieceStore& store_;
  KeepText keep_;
  HeaderSpotter spotter_;
  std::unique_ptr<TextCollector> current_;
  VolumeSet* current_set_ = nullptr;
  int current_volume_ = 0;
  std::map<std::string, VolumeSet> sets_;
  std::deque<RestoredText> results_;
  std::deque<bool> settled_;
  uint64_t first_index_ = 0;
  bool ended_ = false;
};

}  // namespace ish
