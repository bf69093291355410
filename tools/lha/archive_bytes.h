// Random access to an archive's bytes, wherever they are kept: the reader
// asks for pieces at offsets, so that no archive needs to be held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lzh {

class ArchiveBytes {
 public:
  virtual ~ArchiveBytes() = default;
  /// Copies up to `size` bytes from `offset` into `buffer` and returns how
  /// many; fewer only at the end of the bytes or when reading failed
  /// (failed() tells which).
  virtual size_t read_at(uint64_t offset, char* buffer, size_t size) = 0;
  /// True once a read has failed (not merely reached the end).
  virtual bool failed() const = 0;
};

/// Archive bytes already in memory.
class MemoryBytes final : public ArchiveBytes {
 public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  size_t read_at(uint64_t offset, char* buffer, size_t size) override;
  bool failed() const override { return false; }

 private:
  std::string_view bytes_;
};

}  // namespace lzh
