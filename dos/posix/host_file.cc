#include "dos/posix/host_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "dos/copy_blocks.h"
#include "dos/dos_rules.h"
#include "dos/stdio_file.h"

namespace dos {

int64_t host_tell(std::FILE* stream) { return static_cast<int64_t>(ftello(stream)); }

bool host_seek(std::FILE* stream, int64_t position) {
  return fseeko(stream, static_cast<off_t>(position), SEEK_SET) == 0;
}

// The data and what reading it back needs (the size), not the times.
bool host_flush_to_disk(std::FILE* stream) { return fdatasync(fileno(stream)) == 0; }

namespace posix {
namespace {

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


// The pipe a spliced copy goes through. The kernel's own copy from an
// offset that is not a multiple of the page size runs through a small pipe
// and is a third slower than a page-aligned one; through a pipe of 1 MiB it
// runs at the aligned copy's pace.
constexpr int kSplicePipeBytes = 1 << 20;
// Below this the splice gains nothing over copy_file_range.
constexpr int kSmallestUsefulPipe = 256 << 10;

// A name this call created new and could not hand over as a file: it
// goes again, or the empty file would pass for a name in use (and, as a
// lock, hold the folder for good). errno stays as the failure left it.
void remove_created(const std::string& host_path) {
  int error = errno;
  ::unlink(host_path.c_str());
  errno = error;
}

enum class Spliced { kAll, kRefused };

// Copies from `in` at `position` to the end, through a pipe, to `out` at its
// own position. Returns kRefused where the kernel will not (no pipe, a file
// system or mode that splice refuses) or fails part-way; `position` then
// names the first source byte not yet in `out`, so another way can go on
// from there.
Spliced splice_tail(int in, off_t& position, int out) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return Spliced::kRefused;
  int size = fcntl(pipe_ends[1], F_SETPIPE_SZ, kSplicePipeBytes);
  if (size < 0) size = fcntl(pipe_ends[1], F_GETPIPE_SZ);
  Spliced result = Spliced::kRefused;
  while (size >= kSmallestUsefulPipe) {
    ssize_t taken = splice(in, &position, pipe_ends[1], nullptr, static_cast<size_t>(size), SPLICE_F_MOVE);
    if (taken < 0 && errno == EINTR) continue;
    if (taken == 0) result = Spliced::kAll;
    if (taken <= 0) break;
    size_t pending = static_cast<size_t>(taken);
    while (pending > 0) {
      ssize_t given = splice(pipe_ends[0], nullptr, out, nullptr, pending, SPLICE_F_MOVE);
      if (given < 0 && errno == EINTR) continue;
      if (given <= 0) break;
      pending -= static_cast<size_t>(given);
    }
    if (pending > 0) {
      // What is still in the pipe is read again from the source.
      position -= static_cast<off_t>(pending);
      break;
    }
  }
  int error = errno;
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  errno = error;
  return result;
}

}  // namespace

bool copy_host_file_tail(File& from, int64_t offset, File& to) {
  // The kernel copies bytes as they are: text files take the blocks, which
  // keep their CR and Ctrl-Z rules.
  std::FILE* source = offset >= 0 ? flushed_binary_stream(from) : nullptr;
  std::FILE* target = source != nullptr ? flushed_binary_stream(to) : nullptr;
  if (source == nullptr || target == nullptr) return copy_tail_by_blocks(from, offset, to);
  int in = fileno(source);
  int out = fileno(target);
  off_t position = static_cast<off_t>(offset);
  if (splice_tail(in, position, out) == Spliced::kAll) return true;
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
      remove_created(host_path);
      return nullptr;
    }
    try {
      return make_stdio_file(stream, is_text_mode(mode));
    } catch (...) {
      // Out of memory for the file's record: the failure travels on.
      std::fclose(stream);
      remove_created(host_path);
      throw;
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
  return make_stdio_file(stream, is_text_mode(mode));
}

}  // namespace posix
}  // namespace dos
