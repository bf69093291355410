#include "tools/ish/file_piece_store.h"

#include <vector>

#include "tools/ish/dos_paths.h"

namespace ish {
namespace {

constexpr int kNames = 10000;  // ISH0000.$$$ to ISH9999.$$$

std::string temporary_name(int number) {
  // Adding 10000 keeps the leading zeros: 7 becomes 10007, and cutting the first digit leaves
  // 0007.
  return "ISH" + std::to_string(kNames + number).substr(1) + ".$$$";
}

}  // namespace

FilePieceStore::FilePieceStore(dos::DosServices& dos, std::string dir, size_t buffer_size, int first_number)
    : dos_(dos),
      dir_(std::move(dir)),
      buffer_size_(buffer_size == 0 ? 1 : buffer_size),
      next_number_(((first_number % kNames) + kNames) % kNames) {}

FilePieceStore::~FilePieceStore() {
  while (!pieces_.empty()) discard(pieces_.begin()->first);
}

bool FilePieceStore::fail() {
  error_ = dos_.last_error_text();
  return false;
}

int FilePieceStore::create() {
  // From the number after the last one taken, round to the first again: the
  // names of pieces discarded on the way are free once more.
  for (int tries = 0; tries < kNames; ++tries) {
    const int number = (next_number_ + tries) % kNames;
    const std::string path = join_path(dir_, temporary_name(number));
    // Made and registered for removal on an interrupt in one step.
    std::unique_ptr<dos::File> file = dos_.create_removed_on_interrupt(path, dos::Mode::kCreateNewBinary);
    if (!file) {
      // The create's own reason, before the probe below sets errno anew
      // (a folder the user cannot write is EACCES, not a missing name).
      std::string reason = dos_.last_error_text();
      // Held by another file or another run: the next number. Any other
      // failure (a missing directory, no room) the next name would meet too.
      if (dos_.attributes(path).has_value()) continue;
      error_ = reason;
      return -1;
    }
    next_number_ = (number + 1) % kNames;
    const int id = next_++;
    Piece& p = pieces_[id];
    p.path = path;
    p.file = std::move(file);
    return id;
  }
  error_ = "no temporary name free";
  return -1;
}

bool FilePieceStore::flush(Piece& p) {
  if (p.pending.empty()) return true;
  bool written = p.file->write(p.pending);
  // Cleared even after a failed write, so the same bytes are not written again by a later flush.
  p.pending.clear();
  return written || fail();
}

bool FilePieceStore::append(int piece, std::string_view bytes) {
  auto it = pieces_.find(piece);
  if (it == pieces_.end() || !it->second.file) {
    error_ = "no such piece";
    return false;
  }
  Piece& p = it->second;
  if (p.pending.capacity() < buffer_size_) p.pending.reserve(buffer_size_);
  // Older bytes go out first, which keeps the order when the new ones are written directly below.
  // With a buffer of 100, 80 pending and 30 new bytes, the 80 are written and the 30 kept.
  if (p.pending.size() + bytes.size() > buffer_size_ && !flush(p)) return false;
  if (bytes.size() >= buffer_size_) return p.file->write(bytes) || fail();
  p.pending.append(bytes);
  return true;
}

bool FilePieceStore::finish(int piece) {
  auto it = pieces_.find(piece);
  if (it == pieces_.end() || !it->second.file) {
    error_ = "no such piece";
    return false;
  }
  Piece& p = it->second;
  bool flushed = flush(p);
  // The close is tried even when the flush failed, so the piece ends up closed either way and can
  // still be discarded.
  bool closed = p.file->close() || fail();
  p.file.reset();
  std::string().swap(p.pending);
  return flushed && closed;
}

bool FilePieceStore::read(int piece, const std::function<bool(std::string_view)>& chunk) {
  auto it = pieces_.find(piece);
  if (it == pieces_.end() || it->second.file) {
    error_ = "no such piece";
    return false;
  }
  std::unique_ptr<dos::File> file = dos_.open(it->second.path, dos::Mode::kReadBinary);
  if (!file) return fail();
  std::vector<char> buffer(buffer_size_);
  bool ok = true;
  for (size_t got; ok && (got = file->read(buffer.data(), buffer.size())) > 0;)
    ok = chunk(std::string_view(buffer.data(), got));
  // A count of 0 ends the loop at the end of the file and on an error alike, so the file is asked
  // which it was. A stop by the callback returns false without setting error_.
  if (ok && file->read_failed()) ok = fail();
  file->close();
  return ok;
}

void FilePieceStore::discard(int piece) {
  auto it = pieces_.find(piece);
  if (it == pieces_.end()) return;
  forget_file(piece);
  Piece& p = it->second;
  if (p.file) p.file->close();
  p.file.reset();
  dos_.remove(p.path);
  dos_.forget_on_interrupt(p.path);
  pieces_.erase(it);
}

bool FilePieceStore::place(int piece, const std::string& path) {
  auto it = pieces_.find(piece);
  if (it == pieces_.end() || it->second.file) {
    error_ = "no such piece";
    return false;
  }
  if (!dos_.rename(it->second.path, path)) return fail();
  forget_file(piece);
  dos_.forget_on_interrupt(it->second.path);
  pieces_.erase(it);
  return true;
}

std::string FilePieceStore::path_of(int piece) const {
  auto it = pieces_.find(piece);
  return it == pieces_.end() ? std::string() : it->second.path;
}

}  // namespace ish
