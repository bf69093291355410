// An archive file read through the DOS services in pieces at offsets.
#pragma once

#include "dos/dos_services.h"
#include "tools/lha/archive_bytes.h"

namespace lzh {

class FileBytes final : public ArchiveBytes {
 public:
  explicit FileBytes(dos::File& file) : file_(file) {}
  size_t read_at(uint64_t offset, char* buffer, size_t size) override;
  /// Leaves errno as the failed read set it.
  bool failed() const override;

 private:
  dos::File& file_;
  // Where the file stands: reads that follow each other need no seek, and
  // the file keeps its read-ahead.
  uint64_t position_ = 0;
  bool failed_ = false;
  int failed_errno_ = 0;
};

}  // namespace lzh
