/*
 * Keeps pieces as strings in a map keyed by number; a number that is absent makes append and read
 * fail and take return an empty string.
 */
#include "tools/ish/piece_store.h"

namespace ish {

int MemoryPieceStore::create() {
  // The lookup alone inserts the empty string.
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

std::string MemoryPieceStore::take(int piece) {
  auto it = pieces_.find(piece);
  if (it == pieces_.end()) return {};
  std::string bytes = std::move(it->second);
  pieces_.erase(it);
  return bytes;
}

}  // namespace ish
