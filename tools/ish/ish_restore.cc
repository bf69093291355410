#include "tools/ish/ish_restore.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "tools/ish/dos_paths.h"
#include "tools/ish/file_piece_store.h"
#include "ish/crc.h"
#include "common/posting_volumes.h"
#include "readings/line_readings.h"
#include "ish/restored_name.h"
#include "ish/text_finder.h"
#include "ish/time_stamp.h"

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
      std::string volumes;
      for (int v : r.volumes_missing) volumes += (volumes.empty() ? "; volumes missing: " : ", ") + std::to_string(v);
      return "block " + std::to_string(r.failed_block) + " lost" + lines + ", cannot repair" + volumes;
    }
    case TextStatus::kTruncated:
      if (r.blocks_expected > r.blocks_read && r.blocks_expected > 0) {
        const int from = r.blocks_read + 1;
        return "unexpected end of text, " +
               (from == r.blocks_expected ? "block " + std::to_string(from)
                                          : "blocks " + std::to_string(from) + " to " + std::to_string(r.blocks_expected)) +
               " of " + std::to_string(r.blocks_expected) + " missing";
      }
      return "unexpected end of text";
    case TextStatus::kCrcMismatch: return "CRC error";
    case TextStatus::kVolumesMissing: {
      std::string which;
      for (int v : r.volumes_missing) which += (which.empty() ? "" : ", ") + std::to_string(v);
      return "volumes missing (" + std::to_string(r.volumes_found) + " of " +
             std::to_string(r.volumes_expected) + " found" + (which.empty() ? "" : "; missing " + which) + ")";
    }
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
      : dos_(dos), request_(request), store_(dos, request.dir, request.buffer_size, request.first_temporary_number) {
    store_.share_files_by_name();
  }

  /// One outcome line for the caller that asked for them.
  void outcome(std::string_view kind, const std::string& shown, const std::string& reason = {}) {
    if (!request_.outcome) return;
    std::string line = std::string(kind) + "\t" + shown;
    if (!reason.empty()) line += "\t" + reason;
    request_.outcome(line + "\r\n");
  }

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
      outcome("REFUSED", shown, "name refused (" + reason + ")");
      return kSkipped;
    }
    if (r.status != TextStatus::kRestored) {
      dos_.console_error("ISH: " + shown + " : " + r.marks + " " + failure_text(r) + ", no file written\n");
      outcome("FAILED", shown, failure_text(r));
      return kSkipped;
    }
    std::string path = join_path(request_.dir, *name);
    const WrittenFile file{path, r.size, r.crc32};
    for (const WrittenFile& w : written_) {
      if (w.path == file.path && w.size == file.size && w.crc == file.crc) {
        say_again(shown, 1 + r.copies);
        return kDone;
      }
    }
    if (exists(dos_, path)) {
      // An earlier command of the same run may have restored this posting
      // from its other files already: the same bytes are no clash.
      if (holds(path, file.size, file.crc) && (r.piece < 0 || holds_piece(path, r.piece))) {
        say_again(shown, 1 + r.copies);
        outcome("SAME", shown);
        return kDone;
      }
      dos_.console_error("ISH: " + shown + " : file already exists. Skip it.\n");
      outcome("EXISTS", shown);
      return kSkipped;
    }
    if (r.piece < 0) {
      // Read while an earlier text of its name was held, whose file then
      // did not take the name: these bytes were never kept.
      dos_.console_error("ISH: " + shown + " : " + r.marks +
                         " not kept, the earlier text of this name was not written, no file written\n");
      outcome("FAILED", shown, "not kept, the earlier text of this name was not written");
      return kSkipped;
    }
    if (!store_.place(r.piece, path)) {
      dos_.console_error("ISH: " + shown + " : cannot write (" + store_.error() + ")\n");
      outcome("FAILED", shown, "cannot write (" + store_.error() + ")");
      return kSkipped;
    }
    written_.push_back(file);
    // The data is whole and in place, so a time that cannot be set is only
    // noted: the file stays, with the time of restoring.
    std::optional<int64_t> mtime = restored_mtime(r.header);
    if (mtime && !dos_.set_modification_time(path, *mtime)) {
      dos_.console_error("ISH: " + shown + " : time stamp not set (" + dos_.last_error_text() + ")\n");
    }
    const std::string how = r.readings.empty() ? "" : " (" + r.readings + ")";
    dos_.console_error("ISH: " + shown + " : " + r.marks + " Finished" + how + ".\n");
    outcome("RESTORED", shown);
    if (r.copies > 0) say_again(shown, r.copies);
    return kDone;
  }

  // One line for all the copies of a text whose file is in place, however
  // many the log holds.
  void say_again(const std::string& shown, int times) {
    const std::string count = times > 1 ? " (" + std::to_string(times) + " times)" : "";
    dos_.console_error("ISH: " + shown + " : the same text again" + count + ", restored already.\n");
  }

  // True when the file at `path` holds `size` bytes with that CRC-32.
  bool holds(const std::string& path, uint64_t size, uint32_t crc) {
    if (dos_.entry_kind(path) != dos::EntryKind::kFile) return false;
    std::unique_ptr<dos::File> f = dos_.open(path, dos::Mode::kReadBinary);
    if (!f) return false;
    std::vector<char> buffer(request_.buffer_size);
    uint64_t seen = 0;
    uint32_t sum = 0;
    for (size_t got; seen <= size && (got = f->read(buffer.data(), buffer.size())) > 0; seen += got)
      sum = crc32(std::string_view(buffer.data(), got), sum);
    const bool failed = f->read_failed();
    f->close();
    return !failed && seen == size && sum == crc;
  }

  // True when the file at `path` holds the bytes of `piece`, compared one
  // by one: a file that is to count as this text's must be it, not only
  // share its size and CRC.
  bool holds_piece(const std::string& path, int piece) {
    std::unique_ptr<dos::File> f = dos_.open(path, dos::Mode::kReadBinary);
    if (!f) return false;
    std::vector<char> held;
    bool same = store_.read(piece, [&](std::string_view chunk) {
      held.resize(chunk.size());
      return f->read(held.data(), held.size()) == chunk.size() &&
             std::string_view(held.data(), held.size()) == chunk;
    });
    char extra = 0;
    same = same && f->read(&extra, 1) == 0 && !f->read_failed();
    f->close();
    return same;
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

// Both paths name one file: the named one found again among the files of
// its posting, perhaps in another case.
bool same_path(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Reads `files` one after the other as one input, each line offered as it
// stands and then in the other readings; the settled texts go to `settled`
// (with the readings that restored them, and the files they spanned).
// False, said, when a file cannot be read whole.
bool read_files(dos::DosServices& dos, const RestoreRequest& request, const std::vector<std::string>& files,
                Restorer& restorer, std::vector<RestoredText>& settled) {
  TextFinder finder(restorer.store(), keep_for(request.filter));
  struct Span {
    size_t first = 0, last = 0;
  };
  std::map<uint64_t, Span> spans;  // by text number: the files its lines came from
  size_t current_file = 0;
  readings::LineReadings reader(
      [&](std::string_view line) {
        if (!finder.line(line)) return false;
        const uint64_t text = finder.texts_seen() - 1;
        auto [it, fresh] = spans.try_emplace(text, Span{current_file, current_file});
        if (!fresh) it->second.last = current_file;
        return true;
      },
      [&finder] { return finder.texts_seen() - 1; }, [&finder] { return finder.in_text(); });
  // Texts are settled as the input goes by, but placed only once it was
  // read whole: files in a directory must not come from half an input.
  // What waits is the outcome alone; the files wait in temporary names.
  // A copy of a text whose file is held is folded into that text, so that
  // a log quoting a posting a thousand times waits with one outcome.
  uint64_t index = 0;
  std::map<int, size_t> settled_by_piece;
  auto settle = [&] {
    if (!finder.has_ready()) return;
    for (RestoredText& r : finder.take_ready()) {
      std::string how = readings::describe(reader.notes(index));
      auto span = spans.find(index);
      if (span != spans.end()) {
        if (span->second.first != span->second.last) {
          const std::string from = "from " + base_name(files[span->second.first]) + " to " +
                                   base_name(files[span->second.last]);
          how = how.empty() ? from : from + ", " + how;
        }
        spans.erase(span);
      }
      r.readings = how;
      ++index;
      auto original = r.copy_of >= 0 ? settled_by_piece.find(r.copy_of) : settled_by_piece.end();
      if (original != settled_by_piece.end()) {
        ++settled[original->second].copies;
        continue;
      }
      if (r.piece >= 0) settled_by_piece[r.piece] = settled.size();
      settled.push_back(std::move(r));
    }
  };
  std::vector<char> buffer(request.buffer_size);
  for (current_file = 0; current_file < files.size(); ++current_file) {
    const std::string& path = files[current_file];
    std::unique_ptr<dos::File> file = dos.open(path, dos::Mode::kReadBinary);
    if (!file) {
      dos.console_error("ISH: cannot read " + path + "\n");
      return false;
    }
    std::vector<dos::FoundEntry> found = dos.find(path, 0);
    const uint64_t total = found.empty() ? 0 : found.front().size;
    const bool progress = total >= kProgressFrom && dos.console_error_is_terminal();
    uint64_t done = 0, reported = 0;
    for (size_t got; (got = file->read(buffer.data(), buffer.size())) > 0;) {
      reader.feed(std::string_view(buffer.data(), got));
      settle();
      done += got;
      if (progress && done - reported >= kProgressStep) {
        reported = done;
        dos.console_error("\rISH: " + std::to_string(std::min<uint64_t>(reported * 100 / total, 100)) + "%");
      }
    }
    if (progress) dos.console_error("\r         \r");
    // Part of a file is no input at all: a text cut by a read error would
    // pass for one cut in the file.
    if (file->read_failed()) {
      dos.console_error("ISH: cannot read " + path + "\n");
      return false;
    }
    file->close();
    reader.finish();
    settle();
  }
  finder.end();
  settle();
  return true;
}

// Each input an ordinary file that opens; said, and false, when one is not.
bool inputs_usable(dos::DosServices& dos, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    // A device or a FIFO could block for ever or never end (Z:\dev\zero).
    dos::EntryKind kind = dos.entry_kind(input);
    if (kind == dos::EntryKind::kSpecial || kind == dos::EntryKind::kFolder) {
      dos.console_error("ISH: " + input + " is not an ordinary file\n");
      return false;
    }
    std::unique_ptr<dos::File> file = kind == dos::EntryKind::kFile ? dos.open(input, dos::Mode::kReadBinary) : nullptr;
    if (!file) {
      dos.console_error("ISH: cannot read " + input + "\n");
      return false;
    }
    file->close();
  }
  return true;
}

// A text that does not end in the files read, or a set of volumes without
// all of them; or a block that failed, as it does where the pieces of a
// text cut into files came out of order.
bool unfinished(const std::vector<RestoredText>& settled) {
  return settled.empty() || std::any_of(settled.begin(), settled.end(), [](const RestoredText& r) {
    return r.status == TextStatus::kTruncated || r.status == TextStatus::kVolumesMissing ||
           r.status == TextStatus::kBlockFailed || r.volumes_found < r.volumes_expected;
  });
}

// How many texts came out whole: of two readings of the inputs the one that
// restores more is kept.
size_t restored_count(const std::vector<RestoredText>& settled) {
  return static_cast<size_t>(std::count_if(settled.begin(), settled.end(),
                                           [](const RestoredText& r) { return r.status == TextStatus::kRestored; }));
}

void discard_all(Restorer& restorer, std::vector<RestoredText>& settled) {
  for (const RestoredText& r : settled)
    if (r.piece >= 0) restorer.store().discard(r.piece);
  settled.clear();
}

// The files to read again when the named ones left a text unfinished: each
// named file, or in its place the files of the posting it belongs to (in
// volume order), each file once.
std::vector<std::string> with_posting_files(dos::DosServices& dos, const std::vector<std::string>& inputs) {
  std::vector<std::string> files;
  auto add = [&files](const std::string& path) {
    for (const std::string& f : files)
      if (same_path(f, path)) return;
    files.push_back(path);
  };
  for (const std::string& input : inputs) {
    std::vector<std::string> posting = common::posting_files(dos, input);
    if (posting.empty()) add(input);
    for (const std::string& f : posting) add(f);
  }
  return files;
}

// The size and CRC-32 of a file, or nullopt when it cannot be read whole.
std::optional<std::pair<uint64_t, uint32_t>> file_sums(dos::DosServices& dos, const std::string& path,
                                                      size_t buffer_size) {
  std::unique_ptr<dos::File> f = dos.open(path, dos::Mode::kReadBinary);
  if (!f) return std::nullopt;
  std::vector<char> buffer(buffer_size);
  uint64_t size = 0;
  uint32_t sum = 0;
  for (size_t got; (got = f->read(buffer.data(), buffer.size())) > 0; size += got)
    sum = crc32(std::string_view(buffer.data(), got), sum);
  const bool failed = f->read_failed();
  f->close();
  if (failed) return std::nullopt;
  return std::make_pair(size, sum);
}

// The inputs without a second copy of one file (a log saved twice): its
// lines again after the first would be a piece of a text captured twice,
// which a text cut into files cannot take. Only files of one size are read
// for their sums.
std::vector<std::string> without_copies(dos::DosServices& dos, const std::vector<std::string>& inputs,
                                        size_t buffer_size) {
  std::vector<uint64_t> sizes;
  for (const std::string& input : inputs) {
    std::vector<dos::FoundEntry> found = dos.find(input, 0);
    sizes.push_back(found.empty() ? 0 : found.front().size);
  }
  std::vector<std::string> kept;
  std::vector<std::optional<std::pair<uint64_t, uint32_t>>> sums(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    bool copy = false;
    for (size_t j = 0; j < i && !copy; ++j) {
      if (sizes[j] != sizes[i]) continue;
      if (!sums[j]) sums[j] = file_sums(dos, inputs[j], buffer_size);
      if (!sums[i]) sums[i] = file_sums(dos, inputs[i], buffer_size);
      copy = sums[i] && sums[i] == sums[j];
    }
    if (!copy) kept.push_back(inputs[i]);
  }
  return kept;
}

bool same_files(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same_path);
}

}  // namespace

int restore_texts(dos::DosServices& dos, const RestoreRequest& request) {
  // The inputs in the order named, a file named twice read once: its lines
  // twice in a row would only be a text captured twice.
  std::vector<std::string> inputs{request.input};
  for (const std::string& more : request.more_inputs)
    if (std::none_of(inputs.begin(), inputs.end(), [&](const std::string& f) { return same_path(f, more); }))
      inputs.push_back(more);
  if (!inputs_usable(dos, inputs)) return kUnusable;
  if (inputs.size() > 1) inputs = without_copies(dos, inputs, request.buffer_size);

  Restorer restorer(dos, request);
  std::vector<RestoredText> settled;
  if (!read_files(dos, request, inputs, restorer, settled)) return kUnusable;
  // A text cut into files carries no block numbers, so its pieces must come
  // in order: logs named newest first are read again the other way round,
  // and the reading that restores more is kept.
  if (inputs.size() > 1 && unfinished(settled)) {
    // The files of one reading are held by name while they wait, so the
    // other reading starts afresh, and the first is read again unless the
    // other restored more.
    const size_t forward = restored_count(settled);
    discard_all(restorer, settled);
    std::vector<std::string> reversed(inputs.rbegin(), inputs.rend());
    if (!read_files(dos, request, reversed, restorer, settled)) return kUnusable;
    if (restored_count(settled) <= forward) {
      discard_all(restorer, settled);
      if (!read_files(dos, request, inputs, restorer, settled)) return kUnusable;
    }
  }
  // The posting may have been saved as separate files: read them all, in
  // volume order, from the first.
  std::vector<std::string> files = unfinished(settled) ? with_posting_files(dos, inputs) : std::vector<std::string>{};
  if (!files.empty() && !same_files(files, inputs)) {
    discard_all(restorer, settled);
    if (!read_files(dos, request, files, restorer, settled)) return kUnusable;
  }
  if (settled.empty()) {
    std::string named;
    for (const std::string& input : inputs) named += (named.empty() ? "" : ", ") + input;
    dos.console_error("ISH: cannot find ish header in " + named + "\n");
    return kUnusable;
  }
  int status = kDone;
  for (const RestoredText& r : settled) status = std::max(status, restorer.place(r));
  return status;
}

}  // namespace ish
