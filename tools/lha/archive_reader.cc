#include "tools/lha/archive_reader.h"

#include <lhasa.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "tools/lha/crc16.h"
#include "tools/lha/slice_read.h"

namespace lzh {
namespace {

// liblhasa reads through callbacks; this keeps it on the bytes in memory.
struct MemoryStream {
  std::string_view bytes;
  size_t position = 0;
};

int stream_read(void* handle, void* buffer, size_t length) {
  auto* s = static_cast<MemoryStream*>(handle);
  size_t n = std::min({length, s->bytes.size() - s->position, size_t{INT_MAX}});
  std::memcpy(buffer, s->bytes.data() + s->position, n);
  s->position += n;
  return static_cast<int>(n);
}

// Without a skip callback liblhasa loops forever on truncated data.
int stream_skip(void* handle, size_t length) {
  auto* s = static_cast<MemoryStream*>(handle);
  if (length > s->bytes.size() - s->position) {
    s->position = s->bytes.size();
    return 0;
  }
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

ArchiveEnd end_after(std::string_view archive, size_t end, bool any_member) {
  if (end > archive.size()) return ArchiveEnd::kTruncated;
  if (end < archive.size() && archive[end] == '\0') return ArchiveEnd::kClean;
  if (end == archive.size()) return any_member ? ArchiveEnd::kClean : ArchiveEnd::kNotArchive;
  return any_member ? ArchiveEnd::kDamaged : ArchiveEnd::kNotArchive;
}

}  // namespace

ArchiveListing list_archive(std::string_view archive) {
  ArchiveListing listing;
  MemoryStream memory{archive, 0};
  std::unique_ptr<LHAInputStream, StreamDeleter> stream(
      lha_input_stream_new(&kStreamType, &memory));
  std::unique_ptr<LHAReader, ReaderDeleter> reader(stream ? lha_reader_new(stream.get()) : nullptr);
  if (!reader) {
    listing.end = ArchiveEnd::kNotArchive;
    return listing;
  }
  lha_reader_set_dir_policy(reader.get(), LHA_READER_DIR_PLAIN);
  // Offsets are followed here rather than taken from the stream, which reads
  // ahead; each header liblhasa accepted must sit where the previous member ends.
  size_t next = 0;
  bool first = true;
  while (LHAFileHeader* h = lha_reader_next_file(reader.get())) {
    if (lha_reader_current_is_fake(reader.get())) continue;
    // liblhasa clears the header CRC in its copy, so the header is read from
    // the archive itself; the fixed base fields place it.
    std::string_view raw(reinterpret_cast<const char*>(h->raw_data), h->raw_data_len);
    std::string_view base = raw.substr(0, std::min<size_t>(raw.size(), 22));
    size_t at = first ? archive.find(base) : next;
    first = false;
    std::optional<StoredHeader> stored;
    if (at < archive.size() && archive.substr(at, base.size()) == base) stored = parse_header(archive.substr(at));
    if (!stored || stored->header_size != raw.size()) {
      listing.end = ArchiveEnd::kDamaged;
      return listing;
    }
    MemberEntry entry{kind_of(*h), *stored, at, at + stored->header_size};
    listing.members.push_back(entry);
    next = entry.data_offset + static_cast<size_t>(stored->packed_size);
  }
  listing.end = end_after(archive, next, !listing.members.empty());
  return listing;
}

size_t slice_read(void* buffer, size_t length, void* user) {
  auto* s = static_cast<Slice*>(user);
  size_t n = std::min(length, s->bytes.size() - s->position);
  std::memcpy(buffer, s->bytes.data() + s->position, n);
  s->position += n;
  return n;
}

namespace {

struct DecoderDeleter {
  void operator()(LHADecoder* d) const { lha_decoder_free(d); }
};

}  // namespace

DataResult member_data(std::string_view archive, const MemberEntry& member,
                       const std::function<bool(std::string_view)>& sink) {
  const StoredHeader& h = member.header;
  if (member.data_offset > archive.size() || h.packed_size > archive.size() - member.data_offset) {
    return DataResult::kTruncated;
  }
  std::string method = h.method;
  LHADecoderType* type = lha_decoder_for_name(method.data());
  if (type == nullptr) return DataResult::kUnsupportedMethod;
  Slice slice{archive.substr(member.data_offset, static_cast<size_t>(h.packed_size)), 0};
  std::unique_ptr<LHADecoder, DecoderDeleter> decoder(
      lha_decoder_new(type, slice_read, &slice, static_cast<size_t>(h.original_size)));
  if (!decoder) return DataResult::kUnsupportedMethod;
  uint16_t crc = 0;
  uint64_t length = 0;
  uint8_t buffer[65536];
  while (size_t n = lha_decoder_read(decoder.get(), buffer, sizeof buffer)) {
    std::string_view piece(reinterpret_cast<const char*>(buffer), n);
    crc = crc16_update(crc, piece);
    length += n;
    if (!sink(piece)) return DataResult::kWriteFailed;
  }
  if (length != h.original_size || crc != h.crc) return DataResult::kDamaged;
  return DataResult::kOk;
}

}  // namespace lzh
