#include "tools/lha/temporary_file.h"

#include <cerrno>
#include <cstdio>

#include "dos/temporary_names.h"

namespace lzh {

std::optional<TemporaryFile> TemporaryFile::create(dos::DosServices& dos, std::string_view folder,
                                                   std::string_view extension) {
  for (int n = 0; n < 10000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "LHA$%04d.", n);
    std::string path = std::string(folder) + name + std::string(extension);
    // Made and registered in one step: an interrupt between here and the
    // rename must not leave it behind. Without registration (a full table)
    // the run goes on, as the file is still removed on every other way out.
    std::unique_ptr<dos::File> file = dos.create_removed_on_interrupt(path, dos::Mode::kCreateNewBinary);
    if (file) return TemporaryFile(dos, std::move(path), std::move(file));
    if (!dos::temporary_name_is_held(dos, path)) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

TemporaryFile::TemporaryFile(dos::DosServices& dos, std::string path, std::unique_ptr<dos::File> file)
    : dos_(&dos), path_(std::move(path)), file_(std::move(file)) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : dos_(other.dos_),
      path_(std::move(other.path_)),
      file_(std::move(other.file_)),
      closed_(other.closed_),
      finished_(other.finished_),
      done_(other.done_) {
  other.done_ = true;
}

TemporaryFile::~TemporaryFile() { discard(); }

bool TemporaryFile::close() {
  if (closed_) return true;
  // Set before the attempt, so that discard() does not close the file again after a failure.
  closed_ = true;
  return file_->close();
}

bool TemporaryFile::put_in_place(std::string_view target) {
  return settle(close() && dos_->rename(path_, target));
}

bool TemporaryFile::finish_on_disk() {
  if (finished_) return true;
  if (closed_) {
    errno = EBADF;  // closed without the flush: it can no longer be had
    return false;
  }
  closed_ = true;
  finished_ = file_->close_on_disk();
  return finished_;
}

bool TemporaryFile::replace(std::string_view target) {
  return settle(finish_on_disk() && dos_->replace_file(path_, target));
}

bool TemporaryFile::settle(bool under_its_name) {
  if (!under_its_name) {
    discard();  // keeps errno
    return false;
  }
  dos_->forget_on_interrupt(path_);
  done_ = true;
  return true;
}

void TemporaryFile::discard() {
  if (done_) return;
  done_ = true;
  // The cleanup calls may change errno, which the caller may still need to report the first error.
  const int reason = errno;
  if (!closed_ && file_) file_->close();
  closed_ = true;
  dos_->remove(path_);
  dos_->forget_on_interrupt(path_);
  errno = reason;
}

}  // namespace lzh
