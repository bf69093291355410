#include "dos/posix/host_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace dos::posix {
namespace {

constexpr int kCtrlZ = 26;

bool is_text(Mode mode) {
  return mode == Mode::kReadText || mode == Mode::kWriteText || mode == Mode::kAppendText;
}

// "e" keeps the descriptor from leaking into the programs we start.
const char* stdio_mode(Mode mode) {
  switch (mode) {
    case Mode::kReadText:
    case Mode::kReadBinary: return "rbe";
    case Mode::kWriteText:
    case Mode::kWriteBinary: return "wbe";
    case Mode::kAppendText:
    case Mode::kAppendBinary: return "abe";
    case Mode::kUpdateBinary: return "r+be";
  }
  return "rbe";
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
    while (piece.size() < limit - 1) {
      int c = read_char();
      if (c < 0) break;
      piece += static_cast<char>(c);
      if (c == '\n') break;
    }
    return !piece.empty();
  }

  int read_char() override {
    if (ended_) return -1;
    for (;;) {
      int c = std::getc(stream_);
      if (c == EOF) return -1;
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
    if (!text_) return std::fread(buffer, 1, size, stream_);
    size_t count = 0;
    while (count < size) {
      int c = read_char();
      if (c < 0) break;
      buffer[count++] = static_cast<char>(c);
    }
    return count;
  }

  bool write(std::string_view bytes) override {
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
    return position < 0 ? -1 : static_cast<int64_t>(position);
  }

  bool seek(int64_t position) override {
    if (fseeko(stream_, static_cast<off_t>(position), SEEK_SET) != 0) return false;
    ended_ = false;
    return true;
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

  std::FILE* stream_;
  bool text_;
  bool ended_ = false;
  bool failed_ = false;
  int failed_errno_ = 0;
};

}  // namespace

std::unique_ptr<File> open_host_file(const std::string& host_path, Mode mode) {
  struct stat info;
  if (stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return nullptr;
  }
  std::FILE* stream = std::fopen(host_path.c_str(), stdio_mode(mode));
  if (stream == nullptr) return nullptr;
  return std::make_unique<HostFile>(stream, is_text(mode));
}

}  // namespace dos::posix
