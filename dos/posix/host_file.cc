#include "dos/posix/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dos/copy_blocks.h"
#include "dos/dos_rules.h"

namespace dos::posix {
namespace {

constexpr int kCtrlZ = 26;

bool is_text(Mode mode) { return is_text_mode(mode); }

// The first byte that ends a run of plain text bytes: a newline, a carriage
// return (dropped) or a Ctrl-Z (the end of the file); nullptr when none
// stands in the span. Each search narrows the next, so a CR LF line costs
// three short library searches instead of a test per byte.
const char* first_text_stop(const char* from, size_t span) {
  const char* stop = static_cast<const char*>(std::memchr(from, '\n', span));
  size_t limit = stop != nullptr ? static_cast<size_t>(stop - from) : span;
  if (const char* cr = static_cast<const char*>(std::memchr(from, '\r', limit))) {
    stop = cr;
    limit = static_cast<size_t>(cr - from);
  }
  if (const char* z = static_cast<const char*>(std::memchr(from, kCtrlZ, limit))) stop = z;
  return stop;
}

// Copies a span holding no Ctrl-Z without its carriage returns; returns the
// count written.
size_t copy_without_cr(const char* from, size_t span, char* to) {
  size_t written = 0;
  while (span > 0) {
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', span));
    size_t run = cr != nullptr ? static_cast<size_t>(cr - from) : span;
    std::memcpy(to + written, from, run);
    written += run;
    if (cr == nullptr) break;
    from += run + 1;
    span -= run + 1;
  }
  return written;
}

bool creates_new(Mode mode) { return is_create_new_mode(mode); }

// "e" keeps the descriptor from leaking into the programs we start.
const char* stdio_mode(Mode mode) {
  switch (mode) {
    case Mode::kReadText:
    case Mode::kReadBinary: return "rbe";
    case Mode::kWriteText:
    case Mode::kWriteBinary:
    case Mode::kCreateNewText:
    case Mode::kCreateNewBinary: return "wbe";
    case Mode::kAppendText:
    case Mode::kAppendBinary: return "abe";
    case Mode::kUpdateBinary: return "r+be";
  }
  return "rbe";
}

bool writes(Mode mode) {
  return mode != Mode::kReadText && mode != Mode::kReadBinary;
}

// open(2) flags of the writing modes that replace, extend or update a file.
int write_flags(Mode mode) {
  switch (mode) {
    case Mode::kAppendText:
    case Mode::kAppendBinary: return O_WRONLY | O_CREAT | O_APPEND;
    case Mode::kUpdateBinary: return O_RDWR;
    default: return O_WRONLY | O_CREAT | O_TRUNC;
  }
}

const char* fdopen_mode(Mode mode) {
  switch (mode) {
    case Mode::kAppendText:
    case Mode::kAppendBinary: return "ab";
    case Mode::kUpdateBinary: return "r+b";
    default: return "wb";
  }
}

class HostFile : public File {
 public:
  HostFile(std::FILE* stream, bool text) : stream_(stream), text_(text) {}
  ~HostFile() override {
    if (stream_ != nullptr) std::fclose(stream_);
  }

  bool read_line(std::string& piece, size_t limit) override {
    piece.clear();
    if (limit < 2) {
      // fgets would return an empty piece for ever.
      errno = EINVAL;
      return false;
    }
    const size_t room = limit - 1;
    while (piece.size() < room && !ended_) {
      if (next_ == end_ && !fill()) break;
      const char* from = buffer_.data() + next_;
      size_t span = std::min(end_ - next_, room - piece.size());
      const char* stop = text_ ? first_text_stop(from, span)
                               : static_cast<const char*>(std::memchr(from, '\n', span));
      size_t taken = stop != nullptr ? static_cast<size_t>(stop - from) : span;
      piece.append(from, taken);
      next_ += taken;
      if (stop == nullptr) continue;
      char c = buffer_[next_++];
      if (c == '\r') continue;
      if (c == kCtrlZ) {
        ended_ = true;
        break;
      }
      piece += '\n';
      return true;
    }
    return !piece.empty();
  }

  int read_char() override {
    for (;;) {
      if (ended_) return -1;
      if (next_ == end_ && !fill()) return -1;
      unsigned char c = static_cast<unsigned char>(buffer_[next_++]);
      if (!text_) return c;
      if (c == '\r') continue;
      if (c == kCtrlZ) {
        ended_ = true;
        return -1;
      }
      return c;
    }
  }

  size_t read(char* buffer, size_t size) override {
    size_t count = 0;
    if (!text_) {
      count = std::min(size, end_ - next_);
      if (count != 0) std::memcpy(buffer, buffer_.data() + next_, count);
      next_ += count;
      if (count < size) {
        count += std::fread(buffer + count, 1, size - count, stream_);
        note_read_error();
      }
      return count;
    }
    while (count < size && !ended_) {
      if (next_ == end_ && !fill()) break;
      const char* from = buffer_.data() + next_;
      size_t span = std::min(end_ - next_, size - count);
      const char* stop = static_cast<const char*>(std::memchr(from, kCtrlZ, span));
      size_t usable = stop != nullptr ? static_cast<size_t>(stop - from) : span;
      count += copy_without_cr(from, usable, buffer + count);
      next_ += usable;
      if (stop != nullptr) {
        ++next_;
        ended_ = true;
      }
    }
    return count;
  }

  bool read_failed() const override {
    // The reason is handed back, as other calls since may have changed errno.
    if (read_failed_) errno = read_errno_;
    return read_failed_;
  }

  bool write(std::string_view bytes) override {
    if (!drop_read_ahead()) return false;
    if (!text_) return put(bytes);
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      if (end == std::string_view::npos) return put(bytes.substr(start));
      if (!put(bytes.substr(start, end - start)) || !put("\r\n")) return false;
      start = end + 1;
    }
    return true;
  }

  int64_t tell() override {
    off_t position = ftello(stream_);
    if (position < 0) return -1;
    return static_cast<int64_t>(position) - static_cast<int64_t>(end_ - next_);
  }

  bool seek(int64_t position) override {
    next_ = end_ = 0;
    if (fseeko(stream_, static_cast<off_t>(position), SEEK_SET) != 0) return false;
    ended_ = false;
    return true;
  }

  bool text() const { return text_; }

  /// The descriptor for the kernel's copy, with everything written so far
  /// handed to it; -1 when the file is closed or the flush fails.
  int flushed_descriptor() {
    if (stream_ == nullptr) return -1;
    if (std::fflush(stream_) != 0) {
      failed_ = true;
      failed_errno_ = errno;
      return -1;
    }
    return fileno(stream_);
  }

  bool close() override {
    if (stream_ == nullptr) {
      errno = EBADF;
      return false;
    }
    std::FILE* stream = stream_;
    stream_ = nullptr;
    bool closed = std::fclose(stream) == 0;
    if (failed_) errno = failed_errno_;
    return closed && !failed_;
  }

 private:
  bool put(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) return true;
    // Remembered so that close() reports the loss too.
    failed_ = true;
    failed_errno_ = errno;
    return false;
  }

  // Reads go through a buffer of our own: the stream's getc takes a lock per
  // byte, which made line reading the slowest step of a scan.
  bool fill() {
    if (buffer_.empty()) buffer_.resize(kReadAhead);
    next_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), stream_);
    note_read_error();
    return end_ > 0;
  }

  // A short fread is the end of the file unless the stream's error
  // indicator says otherwise; the first reason is kept.
  void note_read_error() {
    if (read_failed_ || std::ferror(stream_) == 0) return;
    read_failed_ = true;
    read_errno_ = errno;
  }

  // Before a write in update mode, the stream must stand where reading ended.
  bool drop_read_ahead() {
    if (next_ == end_) return true;
    int64_t position = tell();
    return position >= 0 && seek(position);
  }

  static constexpr size_t kReadAhead = 64 * 1024;
  std::FILE* stream_;
  bool text_;
  std::vector<char> buffer_;
  size_t next_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  int failed_errno_ = 0;
  bool read_failed_ = false;
  int read_errno_ = 0;
};

}  // namespace

bool copy_host_file_tail(File& from, int64_t offset, File& to) {
  auto* source = dynamic_cast<HostFile*>(&from);
  auto* target = dynamic_cast<HostFile*>(&to);
  // The kernel copies bytes as they are: text files take the blocks, which
  // keep their CR and Ctrl-Z rules.
  if (source == nullptr || target == nullptr || offset < 0 || source->text() || target->text()) {
    return copy_tail_by_blocks(from, offset, to);
  }
  int in = source->flushed_descriptor();
  int out = target->flushed_descriptor();
  if (in < 0 || out < 0) return copy_tail_by_blocks(from, offset, to);
  off_t position = static_cast<off_t>(offset);
  for (;;) {
    // The source position is passed in and out, so the source's own reading
    // position stays; the target's descriptor moves on as a write would.
    ssize_t copied = copy_file_range(in, &position, out, nullptr, kCopyBlockSize * 64, 0);
    if (copied == 0) return true;
    if (copied > 0) continue;
    if (errno == EINTR) continue;
    // Refused, or failed part-way: the blocks say which side fails, and
    // finish the copy where the kernel only would not.
    break;
  }
  return copy_tail_by_blocks(from, static_cast<int64_t>(position), to);
}

std::unique_ptr<File> open_host_file(const std::string& host_path, Mode mode) {
  struct stat info;
  if (stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return nullptr;
  }
  std::FILE* stream = nullptr;
  if (creates_new(mode)) {
    // One call that fails when anything holds the name, a dangling link
    // included: two runs can never both believe they made the same file.
    int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    stream = fdopen(fd, "wb");
    if (stream == nullptr) {
      int error = errno;
      ::close(fd);
      errno = error;
      return nullptr;
    }
  } else if (writes(mode)) {
    // A link planted under the name of a file this program writes would
    // send the bytes elsewhere: the last component is never followed
    // (ELOOP), as for a name created new.
    int fd = ::open(host_path.c_str(), write_flags(mode) | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    stream = fdopen(fd, fdopen_mode(mode));
    if (stream == nullptr) {
      int error = errno;
      ::close(fd);
      errno = error;
      return nullptr;
    }
  } else {
    stream = std::fopen(host_path.c_str(), stdio_mode(mode));
  }
  if (stream == nullptr) return nullptr;
  return std::make_unique<HostFile>(stream, is_text(mode));
}

}  // namespace dos::posix
