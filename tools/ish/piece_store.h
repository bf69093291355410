// Where a decoder puts the bytes it restores: numbered pieces that grow by
// appends and can be read back, so that restored files need not stay in
// memory. MemoryPieceStore keeps them in strings (tests, fuzzing);
// ISH.COM keeps them in temporary files.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ish {

class PieceStore {
 public:
  virtual ~PieceStore() = default;
  /// A new empty piece: its number (0 or more), or -1 when none can be made
  /// (error() tells why).
  virtual int create() = 0;
  /// Appends bytes to an unfinished piece; false on failure.
  virtual bool append(int piece, std::string_view bytes) = 0;
  /// No more appends; false when the piece is not whole (a write failed).
  virtual bool finish(int piece) = 0;
  /// Hands a finished piece from its start to `chunk` in order; false when
  /// reading failed or `chunk` returned false.
  virtual bool read(int piece, const std::function<bool(std::string_view)>& chunk) = 0;
  /// The piece is not wanted: its bytes go.
  virtual void discard(int piece) = 0;
  /// Why the last failing call failed.
  virtual std::string error() = 0;
};

class MemoryPieceStore : public PieceStore {
 public:
  int create() override;
  bool append(int piece, std::string_view bytes) override;
  bool finish(int) override { return true; }
  bool read(int piece, const std::function<bool(std::string_view)>& chunk) override;
  void discard(int piece) override { pieces_.erase(piece); }
  std::string error() override { return "no such piece"; }

  /// Moves the bytes of a piece out (the piece is gone afterwards).
  std::string take(int piece);
  /// Pieces neither discarded nor taken.
  size_t count() const { return pieces_.size(); }

 private:
  std::map<int, std::string> pieces_;
  int next_ = 0;
};

}  // namespace ish
