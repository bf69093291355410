/*
 * Turns one file into an archive member on a seekable target, and copies stretches of an existing
 * archive through a bounded buffer. A member starts as a placeholder header, the data follows, and
 * the header is then written over the placeholder once sizes and CRC are known. Compression is
 * tried first; if it gains nothing, source and target both go back to the start of the data and
 * the bytes are stored. Length and CRC come from the bytes really read, so a file whose size
 * changes meanwhile is either described as read or refused.
 */
#include "tools/lha/archive_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/lha/crc16.h"
#include "tools/lha/member_header.h"

namespace lzh {

size_t MemorySource::read(char* buffer, size_t size) {
  // at_ never passes the end, so the subtraction cannot wrap; at the end n is 0, which callers
  // take as end of data.
  const size_t n = std::min(size, bytes_.size() - at_);
  std::memcpy(buffer, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

bool MemorySource::rewind() {
  at_ = 0;
  return true;
}

// Overwrites what lies under the position and appends the rest. With "abcdef" and at_ = 4, writing
// "XYZ" replaces two bytes and gives "abcdXYZ", at_ = 7. A position past the end is first reached
// with zero bytes.
bool MemoryTarget::write(std::string_view bytes) {
  if (at_ > bytes_.size()) bytes_.resize(at_, '\0');
  const size_t over = std::min(bytes.size(), bytes_.size() - at_);
  bytes_.replace(at_, over, bytes.data(), bytes.size());
  at_ += bytes.size();
  return true;
}

bool MemoryTarget::seek(uint64_t position) {
  at_ = static_cast<size_t>(position);
  return true;
}

namespace {

// Both header size fields are cast to 32 bits, so a longer member would be recorded with a wrapped
// size.
constexpr uint64_t kLargestMember = (uint64_t{1} << 32) - 1;

struct DataPass {
  uint64_t length = 0;
  uint16_t crc = 0;
};

// The -lh5- pass. nullopt when it gave up (not smaller, or a fault: the
// caller tells them apart by the source and `write_failed`).
std::optional<uint64_t> try_lh5(uint64_t expected_size, PackSource& source, PackTarget& target,
                                size_t piece_size, DataPass& pass, bool& write_failed) {
  uint64_t packed = 0;
  bool gave_up = false;
  const bool done = compress_lh5_stream(
      [&](char* buffer, size_t size) {
        const size_t n = source.read(buffer, size);
        // The CRC covers the unpacked bytes, so it is taken here as the encoder pulls them in.
        pass.crc = crc16_update(pass.crc, std::string_view(buffer, n));
        pass.length += n;
        return n;
      },
      [&](std::string_view bytes) {
        // Checked before writing, so the output stays below expected_size: with 100 expected and
        // 90 written, a piece of 10 is refused whole.
        if (packed + bytes.size() >= expected_size) {
          gave_up = true;
          return false;
        }
        if (!target.write(bytes)) {
          write_failed = true;
          return false;
        }
        packed += bytes.size();
        return true;
      },
      piece_size);
  // Compared with the length really read as well, because a file that shrank can pass the check
  // against expected_size and still have grown by packing.
  if (!done || gave_up || source.failed() || packed >= pass.length) return std::nullopt;
  return packed;
}

}  // namespace

WrittenMember write_member(std::string_view name, uint32_t dos_stamp, uint64_t expected_size, PackSource& source,
                           PackTarget& target, size_t piece_size) {
  WrittenMember written;
  if (expected_size > kLargestMember) {
    written.result = MemberWrite::kTooLarge;
    return written;
  }
  MemberFields fields;
  fields.name = std::string(name);
  fields.method = "-lh0-";
  fields.dos_stamp = dos_stamp;
  // The placeholder has the final header's length: only numbers change.
  std::optional<std::string> header = level1_header(fields);
  if (!header) {
    written.result = MemberWrite::kNameDoesNotFit;
    return written;
  }
  const uint64_t header_at = target.position();
  if (!target.write(*header)) {
    written.result = MemberWrite::kWriteFailed;
    return written;
  }
  const uint64_t data_at = target.position();
  DataPass pass;
  bool write_failed = false;
  std::optional<uint64_t> packed;
  uint64_t packed_written = 0;
  if (expected_size > 0) {
    packed = try_lh5(expected_size, source, target, piece_size, pass, write_failed);
    // Counted even when the attempt was given up, since those bytes are still in the target.
    packed_written = target.position() - data_at;
  }
  // A missing packed size also results from faults, so both faults are ruled out before it is
  // taken to mean "store instead".
  if (write_failed) {
    written.result = MemberWrite::kWriteFailed;
    return written;
  }
  if (source.failed()) {
    written.result = MemberWrite::kReadFailed;
    return written;
  }
  if (packed) {
    fields.method = "-lh5-";
  } else {
    // Stored after all: the data again from its start, over what -lh5- wrote.
    if (!target.seek(data_at)) {
      written.result = MemberWrite::kWriteFailed;
      return written;
    }
    // With an expected size of 0 nothing has been read yet, so there is nothing to rewind.
    if (expected_size > 0 && !source.rewind()) {
      written.result = MemberWrite::kReadFailed;
      return written;
    }
    // The first pass already counted these bytes; without the reset, length and CRC would cover
    // them twice.
    pass = DataPass{};
    // A short file needs no buffer of the full piece size: clearing one
    // costs more than storing the file (an empty one most of all).
    constexpr uint64_t kLeastBuffer = 4096;
    // For 100 expected bytes and a large piece_size this gives 4096 bytes. At least one byte is
    // needed, or read would return 0 and look like the end of the file.
    std::vector<char> buffer(static_cast<size_t>(
        std::min<uint64_t>(std::max<size_t>(piece_size, 1), std::max(expected_size, kLeastBuffer))));
    while (size_t n = source.read(buffer.data(), buffer.size())) {
      std::string_view piece(buffer.data(), n);
      pass.crc = crc16_update(pass.crc, piece);
      pass.length += n;
      // The file may have grown since expected_size was taken, so the limit is applied again to
      // what arrives.
      if (pass.length > kLargestMember) {
        written.result = MemberWrite::kTooLarge;
        return written;
      }
      if (!target.write(piece)) {
        written.result = MemberWrite::kWriteFailed;
        return written;
      }
    }
    if (source.failed()) {
      written.result = MemberWrite::kReadFailed;
      return written;
    }
    // Bytes of the -lh5- attempt past the stored data would stay in the
    // archive as garbage.
    if (pass.length < packed_written) {
      written.result = MemberWrite::kChanged;
      return written;
    }
  }
  if (pass.length > kLargestMember) {
    written.result = MemberWrite::kTooLarge;
    return written;
  }
  const uint64_t end = target.position();
  // Taken from target positions, so the same line serves packed and stored data.
  fields.packed_size = static_cast<uint32_t>(end - data_at);
  fields.original_size = static_cast<uint32_t>(pass.length);
  fields.crc = pass.crc;
  header = level1_header(fields);
  // The last seek matters: without it the next member would be written over this one's data.
  if (!header || !target.seek(header_at) || !target.write(*header) || !target.seek(end)) {
    written.result = MemberWrite::kWriteFailed;
    return written;
  }
  // The result holds a plain pointer, so it must point to a literal and not into fields, which
  // ends with this call.
  written.method = fields.method == "-lh5-" ? "-lh5-" : "-lh0-";
  written.packed_size = fields.packed_size;
  written.original_size = fields.original_size;
  return written;
}

bool copy_archive_bytes(ArchiveBytes& archive, uint64_t offset, uint64_t length, PackTarget& target,
                        size_t piece_size) {
  // A short member needs no buffer of the full piece size.
  const size_t buffer_size = static_cast<size_t>(std::clamp<uint64_t>(length, 1, std::max<size_t>(piece_size, 1)));
  std::vector<char> buffer(buffer_size);
  while (length > 0) {
    const size_t n = archive.read_at(offset, buffer.data(), static_cast<size_t>(std::min<uint64_t>(length, buffer.size())));
    if (n == 0) {
      // An archive that merely ended sets no errno, so one is supplied for callers that report the
      // reason.
      if (!archive.failed()) errno = EIO;
      return false;
    }
    if (!target.write(std::string_view(buffer.data(), n))) return false;
    offset += n;
    length -= n;
  }
  return true;
}

}  // namespace lzh
