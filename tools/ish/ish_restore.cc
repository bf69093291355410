#include "tools/ish/ish_restore.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "tools/ish/dos_paths.h"
#include "tools/ish/file_piece_store.h"
#include "tools/ish/line_reader.h"
#include "tools/ish/restored_name.h"
#include "tools/ish/text_finder.h"
#include "tools/ish/time_stamp.h"

namespace ish {
namespace {

constexpr int kDone = 0;
constexpr int kSkipped = 1;
constexpr int kUnusable = 2;
constexpr uint64_t kProgressFrom = 1u << 20;
constexpr uint64_t kProgressStep = 1u << 20;

bool exists(dos::DosServices& dos, const std::string& path) { return dos.attributes(path).has_value(); }

bool wanted(OsFilter filter, uint8_t os) {
  bool mac = os == kOsMac || os == kOsMacOld;
  return filter == OsFilter::kAll || (filter == OsFilter::kMacOnly) == mac;
}

std::string failure_text(const RestoredText& r) {
  switch (r.status) {
    case TextStatus::kBlockFailed: {
      std::string lines;
      for (int n : r.lost_lines) lines += " <" + std::to_string(n) + ">";
      return "block " + std::to_string(r.failed_block) + " lost" + lines + ", cannot repair";
    }
    case TextStatus::kTruncated: return "unexpected end of text";
    case TextStatus::kCrcMismatch: return "CRC error";
    case TextStatus::kVolumesMissing:
      return "volumes missing (" + std::to_string(r.volumes_found) + " of " +
             std::to_string(r.volumes_expected) + " found)";
    case TextStatus::kBadHeader: return "header record unusable";
    case TextStatus::kNotStored: return "cannot write (" + r.store_error + ")";
    case TextStatus::kRestored: break;
  }
  return "";
}

// A refused name as it may be shown: control bytes would drive the console.
std::string printable(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

// A file this run wrote: a second copy of the same text (a log that quotes
// a posting) is then no clash.
struct WrittenFile {
  std::string path;
  uint64_t size;
  uint32_t crc;
};

class Restorer {
 public:
  Restorer(dos::DosServices& dos, const RestoreRequest& request)
      : dos_(dos), request_(request), store_(dos, request.dir, request.buffer_size) {}

  /// Settles one text: its file into place, or why not.
  int place(const RestoredText& r) {
    int status = place_file(r);
    // A piece not placed is of no use; the store would remove it at the
    // end, but a long log should not pile them up.
    if (r.piece >= 0) store_.discard(r.piece);
    return status;
  }

  FilePieceStore& store() { return store_; }

 private:
  int place_file(const RestoredText& r) {
    if (!wanted(request_.filter, r.header.os)) return kDone;
    std::string reason;
    std::optional<std::string> name = restored_name(r.header.name83, reason);
    std::string shown = name ? *name : printable(r.header.name83);
    if (!name) {
      dos_.console_error("ISH: " + shown + " : name refused (" + reason + ")\n");
      return kSkipped;
    }
    if (r.status != TextStatus::kRestored) {
      dos_.console_error("ISH: " + shown + " : " + r.marks + " " + failure_text(r) + ", no file written\n");
      return kSkipped;
    }
    std::string path = join_path(request_.dir, *name);
    const WrittenFile file{path, r.size, r.crc32};
    for (const WrittenFile& w : written_) {
      if (w.path == file.path && w.size == file.size && w.crc == file.crc) {
        dos_.console_error("ISH: " + shown + " : the same text again, restored already.\n");
        return kDone;
      }
    }
    if (exists(dos_, path)) {
      dos_.console_error("ISH: " + shown + " : file already exists. Skip it.\n");
      return kSkipped;
    }
    if (!store_.place(r.piece, path)) {
      dos_.console_error("ISH: " + shown + " : cannot write (" + store_.error() + ")\n");
      return kSkipped;
    }
    written_.push_back(file);
    // The data is whole and in place, so a time that cannot be set is only
    // noted: the file stays, with the time of restoring.
    std::optional<int64_t> mtime = restored_mtime(r.header);
    if (mtime && !dos_.set_modification_time(path, *mtime)) {
      dos_.console_error("ISH: " + shown + " : time stamp not set (" + dos_.last_error_text() + ")\n");
    }
    dos_.console_error("ISH: " + shown + " : " + r.marks + " Finished.\n");
    return kDone;
  }

  dos::DosServices& dos_;
  const RestoreRequest& request_;
  FilePieceStore store_;
  std::vector<WrittenFile> written_;
};

// Only the texts that will be written are kept: an unwanted system or a
// refused name costs no temporary file.
KeepText keep_for(OsFilter filter) {
  return [filter](const HeaderRecord& h) {
    std::string reason;
    return wanted(filter, h.os) && restored_name(h.name83, reason).has_value();
  };
}

}  // namespace

int restore_texts(dos::DosServices& dos, const RestoreRequest& request) {
  const std::string& input = request.input;
  // A device or a FIFO could block for ever or never end (Z:\dev\zero).
  dos::EntryKind kind = dos.entry_kind(input);
  if (kind == dos::EntryKind::kSpecial || kind == dos::EntryKind::kFolder) {
    dos.console_error("ISH: " + input + " is not an ordinary file\n");
    return kUnusable;
  }
  std::unique_ptr<dos::File> file = kind == dos::EntryKind::kFile ? dos.open(input, dos::Mode::kReadBinary) : nullptr;
  if (!file) {
    dos.console_error("ISH: cannot read " + input + "\n");
    return kUnusable;
  }
  std::vector<dos::FoundEntry> found = dos.find(input, 0);
  const uint64_t total = found.empty() ? 0 : found.front().size;
  const bool progress = total >= kProgressFrom && dos.console_error_is_terminal();

  Restorer restorer(dos, request);
  TextFinder finder(restorer.store(), keep_for(request.filter));
  LineReader reader([&file](char* buffer, size_t size) { return file->read(buffer, size); },
                    request.buffer_size);
  // Texts are settled as the input goes by, but placed only once it was
  // read whole: files in a directory must not come from half an input.
  // What waits is the outcome alone; the files wait in temporary names.
  std::vector<RestoredText> settled;
  auto settle = [&] {
    if (!finder.has_ready()) return;
    for (RestoredText& r : finder.take_ready()) settled.push_back(std::move(r));
  };
  std::string line;
  uint64_t reported = 0;
  while (reader.next(line)) {
    finder.line(line);
    settle();
    if (progress && reader.position() - reported >= kProgressStep) {
      reported = reader.position();
      dos.console_error("\rISH: " + std::to_string(std::min<uint64_t>(reported * 100 / total, 100)) + "%");
    }
  }
  if (progress) dos.console_error("\r         \r");
  // Part of a file is no input at all: a text cut by a read error would
  // pass for one cut in the file.
  if (file->read_failed()) {
    dos.console_error("ISH: cannot read " + input + "\n");
    return kUnusable;
  }
  file->close();
  finder.end();
  settle();
  if (settled.empty()) {
    dos.console_error("ISH: cannot find ish header in " + input + "\n");
    return kUnusable;
  }
  int status = kDone;
  for (const RestoredText& r : settled) status = std::max(status, restorer.place(r));
  return status;
}

}  // namespace ish
