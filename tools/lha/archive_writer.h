// Writing members: one file's level-1 header and data, packed in pieces as
// the file is read, so that no file is ever held whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/lha/archive_bytes.h"
#include "tools/lha/lh5_encoder.h"

namespace lzh {

/// A file's data, read in pieces and once more from its start when it is
/// stored after all.
class PackSource {
 public:
  virtual ~PackSource() = default;
  /// Up to `size` bytes; 0 at the end or after a read error.
  virtual size_t read(char* buffer, size_t size) = 0;
  /// True once a read has failed (errno tells why).
  virtual bool failed() const = 0;
  /// Back to the first byte; false (errno set) when that fails.
  virtual bool rewind() = 0;
};

/// The archive being written, which may be written over where it was
/// written before (a header whose sizes were not known yet).
class PackTarget {
 public:
  virtual ~PackTarget() = default;
  /// False (errno set) when the bytes could not all be written.
  virtual bool write(std::string_view bytes) = 0;
  virtual bool seek(uint64_t position) = 0;
  virtual uint64_t position() const = 0;
};

/// A source over bytes in memory.
class MemorySource final : public PackSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  size_t read(char* buffer, size_t size) override;
  bool failed() const override { return false; }
  bool rewind() override;

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

/// A target that builds the bytes in memory.
class MemoryTarget final : public PackTarget {
 public:
  bool write(std::string_view bytes) override;
  bool seek(uint64_t position) override;
  uint64_t position() const override { return at_; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

enum class MemberWrite {
  kWritten,
  kNameDoesNotFit,  // empty, or longer than a level-1 header holds
  kTooLarge,        // 4 GiB or more
  kReadFailed,
  kWriteFailed,
  kChanged,         // the file shrank while it was read: its data is not one version
};

struct WrittenMember {
  MemberWrite result = MemberWrite::kWritten;
  const char* method = "-lh0-";
  uint64_t packed_size = 0;
  uint64_t original_size = 0;
};

/// Writes a whole member at the target's position: a level-1 header, then
/// the data as -lh5- when that is smaller than the data itself, else (empty
/// data included) as -lh0-. `expected_size` is the file's size before
/// reading: -lh5- is written as it is made and given up as soon as it
/// reaches that size, and the data is then read again and stored over it.
/// The header goes out first with sizes and CRC unknown and is written
/// again once they are known. The target stands after the member at the
/// end; on failure it holds an unfinished member from the starting position.
/// `piece_size` bounds the input read at a time.
WrittenMember write_member(std::string_view name, uint32_t dos_stamp, uint64_t expected_size, PackSource& source,
                           PackTarget& target, size_t piece_size = kLh5Chunk);

/// Copies `length` bytes of an archive from `offset` to the target in
/// pieces of `piece_size`; false when reading (archive.failed()) or
/// writing failed, or the archive ended before.
bool copy_archive_bytes(ArchiveBytes& archive, uint64_t offset, uint64_t length, PackTarget& target,
                        size_t piece_size = kLh5Chunk);

}  // namespace lzh
