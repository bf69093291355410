// A DOS file over a C stdio stream: the text-mode rules (CR dropped on
// reading, Ctrl-Z as the end, '\n' written as CR LF) and the read-ahead, the
// same on every host.
#include "dos/stdio_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dos {
namespace {

constexpr int kCtrlZ = 26;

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
// count written. `to` has room for `span` bytes.
size_t copy_without_cr(const char* from, size_t span, char* to) {
  size_t written = 0;
#if defined(__SSE2__)
  // Sixteen bytes a step: a log's short CR LF lines would cost a library
  // search and a copy each. A step stores its sixteen bytes whole, and for
  // each CR the sixteen after it one place further down; what lands past
  // the step's own bytes is written over by the next step. Steps stop 32
  // bytes before the end, so that no read or store leaves the span (no
  // more is written than was read).
  const __m128i carriage_return = _mm_set1_epi8('\r');
  size_t i = 0;
  for (; i + 32 <= span; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + written), chunk);
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, carriage_return)));
    size_t dropped = 0;
    for (; mask != 0; mask &= mask - 1) {
      const size_t at = static_cast<size_t>(__builtin_ctz(mask));
      const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + at + 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + written + at - dropped), after);
      ++dropped;
    }
    written += 16 - dropped;
  }
  from += i;
  span -= i;
#endif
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

class StdioFile : public File {
 public:
  StdioFile(std::FILE* stream, bool text) : stream_(stream), text_(text) {}
  ~StdioFile() override {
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
    int64_t position = host_tell(stream_);
    if (position < 0) return -1;
    return position - static_cast<int64_t>(end_ - next_);
  }

  bool seek(int64_t position) override {
    next_ = end_ = 0;
    if (!host_seek(stream_, position)) return false;
    ended_ = false;
    return true;
  }

  bool flush_to_disk() override {
    if (stream_ == nullptr) {
      errno = EBADF;
      return false;
    }
    // A write lost on the way is not made good by a flush.
    if (flushed_stream() == nullptr || failed_) {
      errno = failed_errno_;
      return false;
    }
    return host_flush_to_disk(stream_);
  }

  bool text() const { return text_; }

  /// The stream for a copy by the host, with everything written so far
  /// handed to it; nullptr when the file is closed or the flush fails.
  std::FILE* flushed_stream() {
    if (stream_ == nullptr) return nullptr;
    if (std::fflush(stream_) != 0) {
      failed_ = true;
      failed_errno_ = errno;
      return nullptr;
    }
    return stream_;
  }

  bool flush() override {
    if (stream_ == nullptr) {
      errno = EBADF;
      return false;
    }
    if (std::fflush(stream_) == 0) return true;
    failed_ = true;
    failed_errno_ = errno;
    return false;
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

std::unique_ptr<File> make_stdio_file(std::FILE* stream, bool text) {
  return std::make_unique<StdioFile>(stream, text);
}

std::FILE* flushed_binary_stream(File& file) {
  auto* stdio = dynamic_cast<StdioFile*>(&file);
  if (stdio == nullptr || stdio->text()) return nullptr;
  return stdio->flushed_stream();
}

}  // namespace dos
