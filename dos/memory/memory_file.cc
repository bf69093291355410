#include "dos/memory/memory_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "dos/dos_rules.h"

namespace dos::memory {
namespace {

constexpr char kCtrlZ = 0x1A;

bool is_text(Mode mode) {
  return is_text_mode(mode);
}

bool can_read(Mode mode) {
  return mode == Mode::kReadText || mode == Mode::kReadBinary || mode == Mode::kUpdateBinary;
}

bool is_append(Mode mode) { return mode == Mode::kAppendText || mode == Mode::kAppendBinary; }

class MemoryFile : public File {
 public:
  MemoryFile(MemoryStore& store, EntryKey key, Mode mode)
      : store_(store), key_(std::move(key)), mode_(mode) {
    ++store_.open_files[key_];
  }
  ~MemoryFile() override { note_closed(); }

  bool read_line(std::string& piece, size_t limit) override {
    piece.clear();
    // As fgets with room for the terminating NUL; below 2 nothing fits, and
    // an empty piece every time would never end a reading loop.
    if (limit < 2) {
      errno = EINVAL;
      return false;
    }
    // The entry is looked up once a line, not once a character, and the
    // plain bytes of a line are taken in runs; a byte that a rule is about
    // (the line end, CR and Ctrl-Z in text mode) and a test's read limit go
    // through next_char.
    const Entry* found = readable();
    if (found == nullptr) return false;
    const bool text = is_text(mode_);
    while (piece.size() + 1 < limit) {
      if (!found->read_limit) {
        std::string_view at_hand = bytes_at(*found, position_);
        at_hand = at_hand.substr(0, limit - 1 - piece.size());
        size_t plain = 0;
        while (plain < at_hand.size()) {
          const char c = at_hand[plain];
          if (c == '\n' || (text && (c == '\r' || c == kCtrlZ))) break;
          ++plain;
        }
        piece.append(at_hand.data(), plain);
        position_ += plain;
        if (piece.size() + 1 >= limit) break;
      }
      int c = next_char(*found);
      if (c < 0) break;
      piece += static_cast<char>(c);
      if (c == '\n') break;
    }
    return !piece.empty();
  }

  int read_char() override {
    const Entry* found = readable();
    if (found == nullptr) return -1;
    return next_char(*found);
  }

  size_t read(char* buffer, size_t size) override {
    if (is_text(mode_)) {
      const Entry* found = readable();
      if (found == nullptr) return 0;
      size_t count = 0;
      int c = 0;
      while (count < size) {
        // Runs of bytes that no text rule is about are copied whole.
        if (!found->read_limit) {
          std::string_view at_hand = bytes_at(*found, position_).substr(0, size - count);
          size_t plain = 0;
          while (plain < at_hand.size() && at_hand[plain] != '\r' && at_hand[plain] != kCtrlZ) ++plain;
          if (plain > 0) std::memcpy(buffer + count, at_hand.data(), plain);
          count += plain;
          position_ += plain;
          if (count == size) break;
        }
        if ((c = next_char(*found)) < 0) break;
        buffer[count++] = static_cast<char>(c);
      }
      return count;
    }
    const Entry* found = readable();
    const uint64_t total = found == nullptr ? 0 : size_of(*found);
    if (found == nullptr || position_ >= total) return 0;
    size_t count = static_cast<size_t>(std::min<uint64_t>(size, total - position_));
    if (count > 0 && past_read_limit(*found, position_ + count - 1)) {
      // As the host's fread: what lies before the bad spot, then the error.
      count = *found->read_limit > position_ ? *found->read_limit - position_ : 0;
    }
    size_t copied = 0;
    while (copied < count) {
      std::string_view at_hand = bytes_at(*found, position_);
      if (at_hand.empty()) break;
      const size_t piece = std::min(at_hand.size(), count - copied);
      std::memcpy(buffer + copied, at_hand.data(), piece);
      copied += piece;
      position_ += piece;
    }
    return copied;
  }

  bool read_failed() const override {
    if (read_failed_) errno = EIO;
    return read_failed_;
  }

  bool write(std::string_view bytes) override {
    Entry* found = store_.entry(key_);
    if (found == nullptr || mode_ == Mode::kReadText || mode_ == Mode::kReadBinary) {
      errno = EBADF;
      write_failed_ = true;
      return false;
    }
    std::string converted;
    if (is_text(mode_)) {
      converted = with_crlf(bytes);
      bytes = converted;
    }
    if (is_append(mode_)) position_ = found->contents.size();
    return put(*found, bytes);
  }

  int64_t tell() override {
    if (store_.entry(key_) == nullptr) {
      errno = EBADF;
      return -1;
    }
    return static_cast<int64_t>(position_);
  }

  bool seek(int64_t position) override {
    const Entry* found = store_.entry(key_);
    if (found == nullptr) {
      errno = EBADF;
      return false;
    }
    if (position < 0) {
      errno = EINVAL;
      return false;
    }
    // As on the host, a position past the end is allowed; a later write
    // fills the gap with zero bytes.
    position_ = static_cast<size_t>(position);
    return true;
  }

  bool flush_to_disk() override {
    if (store_.entry(key_) == nullptr) {
      errno = EBADF;
      return false;
    }
    if (write_failed_ || store_.flushes_fail) {
      errno = write_failed_ ? EFBIG : EIO;
      return false;
    }
    store_.disk_steps.push_back("flush " + format_path({key_.first, key_.second}));
    return true;
  }

  bool close() override {
    note_closed();
    return !write_failed_;
  }

 private:
  void note_closed() {
    if (!open_) return;
    open_ = false;
    auto found = store_.open_files.find(key_);
    if (found != store_.open_files.end() && --found->second == 0) store_.open_files.erase(found);
  }

  // The next character by the mode's rules, or -1 at the end.
  int next_char(const Entry& found) {
    for (;;) {
      std::string_view at_hand = bytes_at(found, position_);
      if (at_hand.empty()) return -1;
      if (past_read_limit(found, position_)) return -1;
      char c = at_hand[0];
      if (is_text(mode_) && c == kCtrlZ) return -1;  // stays there: later reads end too
      ++position_;
      if (is_text(mode_) && c == '\r') continue;
      return static_cast<unsigned char>(c);
    }
  }

  // The bytes from `at` on that are at hand: the rest of a file held in
  // memory, the next piece of one held outside (read now when needed).
  std::string_view bytes_at(const Entry& found, size_t at) {
    if (found.outside_path.empty()) {
      return at < found.contents.size() ? std::string_view(found.contents).substr(at) : std::string_view();
    }
    if (at >= found.outside_size) return {};
    if (at < window_at_ || at >= window_at_ + window_size_) {
      window_size_ = 0;
      window_at_ = at;
      if (!outside_) outside_.reset(std::fopen(found.outside_path.c_str(), "rb"));
      if (outside_ && fseeko(outside_.get(), static_cast<off_t>(at), SEEK_SET) == 0) {
        window_.resize(kWindow);  // once: later pieces reuse it
        window_size_ = std::fread(window_.data(), 1, kWindow, outside_.get());
      }
      if (window_size_ == 0) {
        errno = EIO;
        read_failed_ = true;
        return {};
      }
    }
    return std::string_view(window_.data() + (at - window_at_), window_size_ - (at - window_at_));
  }

  const Entry* readable() {
    const Entry* found = store_.entry(key_);
    if (found == nullptr || !can_read(mode_)) {
      errno = EBADF;
      return nullptr;
    }
    return found;
  }

  // True, with the failure noted, when the byte at `index` lies where the
  // test made reading fail.
  bool past_read_limit(const Entry& found, size_t index) {
    if (!found.read_limit || index < *found.read_limit) return false;
    errno = EIO;
    read_failed_ = true;
    return true;
  }

  // Writes at the position; with a size limit only what fits goes in, and the
  // rest fails as on a full disk.
  bool put(Entry& target, std::string_view bytes) {
    size_t room = bytes.size();
    if (target.size_limit) {
      room = position_ >= *target.size_limit ? 0 : std::min(room, *target.size_limit - position_);
    }
    std::string& contents = target.contents;
    if (room > 0 && contents.size() < position_) contents.resize(position_, '\0');
    if (room > 0)
      contents.replace(position_, std::min(room, contents.size() - position_),
                       bytes.substr(0, room));
    position_ += room;
    if (room < bytes.size()) {
      errno = EFBIG;
      write_failed_ = true;
      return false;
    }
    return true;
  }

  MemoryStore& store_;
  EntryKey key_;
  Mode mode_;
  size_t position_ = 0;
  bool write_failed_ = false;
  bool read_failed_ = false;
  bool open_ = true;
  // A file held outside: its host file, opened at the first read, and the
  // piece of it read last. Pieces are big: in a browser each read of a
  // File costs a call and a fresh buffer, whatever its size.
  static constexpr size_t kWindow = size_t{1} << 22;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> outside_{nullptr, std::fclose};
  std::string window_;
  size_t window_size_ = 0;  // the bytes of window_ that hold the piece
  uint64_t window_at_ = 0;
};

}  // namespace

std::unique_ptr<File> open_memory_file(MemoryStore& store, const EntryKey& key, Mode mode) {
  return std::make_unique<MemoryFile>(store, key, mode);
}

}  // namespace dos::memory
