#include "tools/lha/archive_reader.h"

#include <lhasa.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/lha/crc16.h"
#include "tools/lha/slice_read.h"

namespace lzh {
namespace {

// liblhasa reads through callbacks; this keeps it on ArchiveBytes. Until the
// first header is found the bytes it read are kept (up to a bound), since
// a self-extracting stub may stand before it and the header is placed by
// searching for it there.
struct Stream {
  ArchiveBytes* bytes;
  uint64_t position = 0;
  bool capturing = true;
  std::string captured;
};

constexpr size_t kLongestStub = 1 << 20;

int stream_read(void* handle, void* buffer, size_t length) {
  auto* s = static_cast<Stream*>(handle);
  const size_t n = s->bytes->read_at(s->position, static_cast<char*>(buffer), std::min(length, size_t{INT_MAX}));
  s->position += n;
  if (s->capturing && s->captured.size() < kLongestStub) s->captured.append(static_cast<char*>(buffer), n);
  return static_cast<int>(n);
}

// Without a skip callback liblhasa loops forever on truncated data. A skip
// past the end is found by the next read, which then gives nothing.
int stream_skip(void* handle, size_t length) {
  auto* s = static_cast<Stream*>(handle);
  s->position += length;
  return 1;
}

void stream_close(void*) {}

constexpr LHAInputStreamType kStreamType = {stream_read, stream_skip, stream_close};

struct ReaderDeleter {
  void operator()(LHAReader* r) const { lha_reader_free(r); }
};
struct StreamDeleter {
  void operator()(LHAInputStream* s) const { lha_input_stream_free(s); }
};

MemberKind kind_of(const LHAFileHeader& h) {
  if (std::strcmp(h.compress_method, "-lhd-") != 0) return MemberKind::kFile;
  return h.symlink_target != nullptr ? MemberKind::kLink : MemberKind::kDirectory;
}

// What follows the last member, which ends at `end`: its last byte must be
// there, and after it the end marker or nothing.
ArchiveEnd end_after(ArchiveBytes& archive, uint64_t end, bool any_member) {
  char byte = 0;
  if (end > 0 && archive.read_at(end - 1, &byte, 1) == 0) {
    return archive.failed() ? ArchiveEnd::kUnreadable : ArchiveEnd::kTruncated;
  }
  if (archive.read_at(end, &byte, 1) == 0) {
    if (archive.failed()) return ArchiveEnd::kUnreadable;
    return any_member ? ArchiveEnd::kClean : ArchiveEnd::kNotArchive;
  }
  if (byte == '\0') return ArchiveEnd::kClean;
  return any_member ? ArchiveEnd::kDamaged : ArchiveEnd::kNotArchive;
}

std::string bytes_at(ArchiveBytes& archive, uint64_t offset, size_t size) {
  std::string bytes(size, '\0');
  bytes.resize(archive.read_at(offset, bytes.data(), size));
  return bytes;
}

}  // namespace

ArchiveListing list_archive(ArchiveBytes& archive) {
  ArchiveListing listing;
  Stream source{&archive};
  std::unique_ptr<LHAInputStream, StreamDeleter> stream(lha_input_stream_new(&kStreamType, &source));
  std::unique_ptr<LHAReader, ReaderDeleter> reader(stream ? lha_reader_new(stream.get()) : nullptr);
  if (!reader) {
    listing.end = ArchiveEnd::kNotArchive;
    return listing;
  }
  lha_reader_set_dir_policy(reader.get(), LHA_READER_DIR_PLAIN);
  // Offsets are followed here rather than taken from the stream, which reads
  // ahead; each header liblhasa accepted must sit where the previous member ends.
  uint64_t next = 0;
  bool first = true;
  while (LHAFileHeader* h = lha_reader_next_file(reader.get())) {
    if (lha_reader_current_is_fake(reader.get())) continue;
    // liblhasa clears the header CRC in its copy, so the header is read from
    // the archive itself; the fixed base fields place it.
    std::string_view raw(reinterpret_cast<const char*>(h->raw_data), h->raw_data_len);
    std::string_view base = raw.substr(0, std::min<size_t>(raw.size(), 22));
    uint64_t at = next;
    if (first) {
      at = source.captured.find(base);
      source.capturing = false;
      source.captured = std::string();
      first = false;
    }
    std::optional<StoredHeader> stored;
    if (at != std::string::npos) {
      const std::string header = bytes_at(archive, at, raw.size());
      if (std::string_view(header).substr(0, base.size()) == base) stored = parse_header(header);
    }
    if (!stored || stored->header_size != raw.size()) {
      listing.end = archive.failed() ? ArchiveEnd::kUnreadable : ArchiveEnd::kDamaged;
      return listing;
    }
    MemberEntry entry{kind_of(*h), *stored, at, at + stored->header_size};
    listing.members.push_back(entry);
    next = entry.data_offset + stored->packed_size;
  }
  if (archive.failed()) {
    listing.end = ArchiveEnd::kUnreadable;
    return listing;
  }
  listing.end = end_after(archive, next, !listing.members.empty());
  return listing;
}

ArchiveListing list_archive(std::string_view archive) {
  MemoryBytes bytes(archive);
  return list_archive(bytes);
}

size_t slice_read(void* buffer, size_t length, void* user) {
  auto* s = static_cast<Slice*>(user);
  size_t n = std::min(length, s->bytes.size() - s->position);
  std::memcpy(buffer, s->bytes.data() + s->position, n);
  s->position += n;
  return n;
}

namespace {

// Methods whose data is the file as it stands: LHA's own, LArc's and PMarc's.
bool is_stored_method(std::string_view method) {
  return method == "-lh0-" || method == "-lz4-" || method == "-pm0-";
}

}  // namespace

bool is_supported_method(std::string_view method) {
  if (method.size() == 5 && method.substr(0, 3) == "-lh" && method[3] >= '0' && method[3] <= '7' &&
      method[4] == '-') {
    return true;
  }
  // -lhx- is -lh7- with a larger window, as some Windows archivers write it.
  return method == "-lhx-" || method == "-lzs-" || method == "-lz5-" || is_stored_method(method);
}

namespace {

struct DecoderDeleter {
  void operator()(LHADecoder* d) const { lha_decoder_free(d); }
};

// A member's packed data as a decoder reads it: sequential pieces of the
// archive, never past the member's end. The decoder asks for a few bytes
// at a time, so the archive is read in large blocks held here.
struct PackedSource {
  ArchiveBytes* archive;
  uint64_t offset;  // of the next block
  uint64_t left;    // bytes not yet read into the block
  std::vector<char> block;
  size_t next = 0;
  size_t end = 0;
};

constexpr size_t kPackedBlock = 64 * 1024;

size_t packed_read(void* buffer, size_t length, void* user) {
  auto* s = static_cast<PackedSource*>(user);
  if (s->next == s->end) {
    if (s->left == 0) return 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(s->block.size(), s->left));
    s->end = s->archive->read_at(s->offset, s->block.data(), want);
    s->next = 0;
    s->offset += s->end;
    s->left = s->end == 0 ? 0 : s->left - s->end;
  }
  const size_t n = std::min(length, s->end - s->next);
  std::memcpy(buffer, s->block.data() + s->next, n);
  s->next += n;
  return n;
}

// Stored data goes through in large pieces with the CRC taken on the way.
DataResult copy_stored(ArchiveBytes& archive, const MemberEntry& member,
                       const std::function<bool(std::string_view)>& sink, std::vector<char>& buffer) {
  uint64_t offset = member.data_offset;
  uint64_t left = member.header.packed_size;
  uint16_t crc = 0;
  while (left > 0) {
    const size_t n = archive.read_at(offset, buffer.data(), static_cast<size_t>(std::min<uint64_t>(left, buffer.size())));
    if (n == 0) return archive.failed() ? DataResult::kReadFailed : DataResult::kTruncated;
    std::string_view piece(buffer.data(), n);
    crc = crc16_update(crc, piece);
    if (!sink(piece)) return DataResult::kWriteFailed;
    offset += n;
    left -= n;
  }
  if (member.header.packed_size != member.header.original_size || crc != member.header.crc) {
    return DataResult::kDamaged;
  }
  return DataResult::kOk;
}

}  // namespace

DataResult member_data(ArchiveBytes& archive, const MemberEntry& member,
                       const std::function<bool(std::string_view)>& sink, size_t piece_size) {
  const StoredHeader& h = member.header;
  if (!is_supported_method(h.method)) return DataResult::kUnsupportedMethod;
  // The last packed byte must be there before anything is decoded.
  char last = 0;
  if (h.packed_size > 0 && archive.read_at(member.data_offset + h.packed_size - 1, &last, 1) == 0) {
    return archive.failed() ? DataResult::kReadFailed : DataResult::kTruncated;
  }
  std::vector<char> buffer(std::max<size_t>(piece_size, 1));
  if (is_stored_method(h.method)) return copy_stored(archive, member, sink, buffer);
  std::string method = h.method;
  LHADecoderType* type = lha_decoder_for_name(method.data());
  if (type == nullptr) return DataResult::kUnsupportedMethod;
  PackedSource source{&archive, member.data_offset, h.packed_size,
                      std::vector<char>(static_cast<size_t>(std::min<uint64_t>(kPackedBlock, h.packed_size)) + 1)};
  std::unique_ptr<LHADecoder, DecoderDeleter> decoder(
      lha_decoder_new(type, packed_read, &source, static_cast<size_t>(h.original_size)));
  if (!decoder) return DataResult::kUnsupportedMethod;
  // liblhasa keeps the CRC and length of what it decoded: one pass is enough.
  while (size_t n = lha_decoder_read(decoder.get(), reinterpret_cast<uint8_t*>(buffer.data()), buffer.size())) {
    if (!sink(std::string_view(buffer.data(), n))) return DataResult::kWriteFailed;
  }
  if (archive.failed()) return DataResult::kReadFailed;
  if (lha_decoder_get_length(decoder.get()) != h.original_size || lha_decoder_get_crc(decoder.get()) != h.crc) {
    return DataResult::kDamaged;
  }
  return DataResult::kOk;
}

DataResult member_data(std::string_view archive, const MemberEntry& member,
                       const std::function<bool(std::string_view)>& sink, size_t piece_size) {
  MemoryBytes bytes(archive);
  return member_data(bytes, member, sink, piece_size);
}

}  // namespace lzh
