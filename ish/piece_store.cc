/*
 * Keeps two maps in step, name to held file and piece to name, so that a note is found by name but
 * dropped by piece number. The memory store grows one string per piece under rising numbers, and
 * discard and take drop the note before the bytes.
 */
#include "ish/piece_store.h"

namespace ish {

void PieceStore::note_file(int piece, const std::string& name83, uint64_t size, uint32_t crc32) {
  // The first piece noted under a name stays; later ones are ignored until forget_file drops it.
  if (!sharing_ || piece < 0 || held_.count(name83) != 0) return;
  held_[name83] = HeldFile{piece, size, crc32};
  name_of_[piece] = name83;
}

const PieceStore::HeldFile* PieceStore::held_file(const std::string& name83) const {
  auto it = held_.find(name83);
  return it == held_.end() ? nullptr : &it->second;
}

void PieceStore::forget_file(int piece) {
  auto it = name_of_.find(piece);
  if (it == name_of_.end()) return;
  held_.erase(it->second);
  name_of_.erase(it);
}

int MemoryPieceStore::create() {
  pieces_[next_];
  return next_++;
}

bool MemoryPieceStore::append(int piece, std::string_view bytes) {
  auto it = pieces_.find(piece);
  if (it == pieces_.end()) return false;
  it->second.append(bytes);
  return true;
}

bool MemoryPieceStore::read(int piece, const std::function<bool(std::string_view)>& chunk) {
  auto it = pieces_.find(piece);
  return it != pieces_.end() && chunk(it->second);
}

void MemoryPieceStore::discard(int piece) {
  forget_file(piece);
  pieces_.erase(piece);
}

std::string MemoryPieceStore::take(int piece) {
  forget_file(piece);
  auto it = pieces_.find(piece);
  if (it == pieces_.end()) return {};
  std::string bytes = std::move(it->second);
  pieces_.erase(it);
  return bytes;
}

}  // namespace ish
