// Where a decoder puts the bytes it restores: numbered pieces that grow by
// appends and can be read back, so that restored files need not stay in
// memory. MemoryPieceStore keeps them in strings (tests, fuzzing);
// ISH.COM keeps them in temporary files.
#pragma once

#include <cstdint>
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

  // A log that quotes a posting again and again holds the same file many
  // times; one copy is enough, since only one file can take its name. With
  // sharing on, a finished piece may be noted as the whole file of a text
  // by the name in its header, and a later text of that name is then read
  // without being kept. The note goes with the piece.
  struct HeldFile {
    int piece = -1;
    uint64_t size = 0;
    uint32_t crc32 = 0;  // ZIP CRC-32 of the file
  };
  /// Texts of a name already held are from now on read, not kept.
  void share_files_by_name() { sharing_ = true; }
  /// Notes a finished piece as the file of a text named `name83` (the
  /// header's 8.3 field); nothing when sharing is off or the name is held.
  void note_file(int piece, const std::string& name83, uint64_t size, uint32_t crc32);
  /// The file held for a name, or null.
  const HeldFile* held_file(const std::string& name83) const;

 protected:
  /// The piece left the store (discarded, placed, taken): its note goes.
  void forget_file(int piece);

 private:
  bool sharing_ = false;
  std::map<std::string, HeldFile> held_;  // by name
  std::map<int, std::string> name_of_;    // by piece, for forget_file
};

class MemoryPieceStore : public PieceStore {
 public:
  int create() override;
  bool append(int piece, std::string_view bytes) override;
  bool finish(int) override { return true; }
  bool read(int piece, const std::function<bool(std::string_view)>& chunk) override;
  void discard(int piece) override;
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
