// Pieces kept in temporary files ISHnnnn.$$$ of one directory, for ISH.COM:
// each name is taken with a create-new open (the next number when another
// run holds one), is registered for removal should the program be
// interrupted, and is forgotten once renamed to its final name or removed.
// Appends are gathered into large writes.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "dos/dos_services.h"
#include "ish/piece_store.h"

namespace ish {

class FilePieceStore : public PieceStore {
 public:
  /// Temporary files in `dir` ("" the current directory); writes and reads
  /// go `buffer_size` bytes at a time. The names are tried from number
  /// `first_number` on (0 but in tests that come to the last name soon).
  FilePieceStore(dos::DosServices& dos, std::string dir, size_t buffer_size, int first_number = 0);
  /// Removes every piece not placed.
  ~FilePieceStore() override;
  FilePieceStore(const FilePieceStore&) = delete;
  FilePieceStore& operator=(const FilePieceStore&) = delete;

  int create() override;
  bool append(int piece, std::string_view bytes) override;
  bool finish(int piece) override;
  bool read(int piece, const std::function<bool(std::string_view)>& chunk) override;
  void discard(int piece) override;
  std::string error() override { return error_; }

  /// Gives a finished piece its final name (never replacing a file); false
  /// with error() set when the rename fails, the piece then stays.
  bool place(int piece, const std::string& path);
  /// The temporary name of a piece ("" for none), for tests and reports.
  std::string path_of(int piece) const;

 private:
  struct Piece {
    std::string path;
    std::unique_ptr<dos::File> file;  // open while written
    std::string pending;              // bytes not yet written
  };
  bool flush(Piece& p);
  bool fail();

  dos::DosServices& dos_;
  std::string dir_;
  size_t buffer_size_;
  std::map<int, Piece> pieces_;
  int next_ = 0;
  int next_number_ = 0;  // of the temporary names, to skip the ones found held
  std::string error_;
};

}  // namespace ish
