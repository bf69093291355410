// A copy made under a name of its own beside a file (HDRC0000.TMP, the
// first free number), created only where nothing holds the name, so that
// neither a failure nor a kill leaves an unfinished copy under a final name,
// and two runs never share one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dos/dos_services.h"

namespace hdrcut {

/// The unfinished copy: registered for removal on an interrupt, and removed
/// on the way out unless it was kept under a final name. An exception
/// (memory running out) passes through here too.
class TemporaryCopy {
 public:
  explicit TemporaryCopy(dos::DosServices& services) : dos_(services) {}
  ~TemporaryCopy();
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;

  /// Creates the first free name in `folder` (a path prefix ending in '\'
  /// or ':', or empty); false (errno set, the name tried last kept for the
  /// report) when none can be had.
  bool create(std::string_view folder);
  dos::File& file() { return *file_; }
  /// Hands the copy's data to the disk and closes it, before it stands in
  /// for a user's file; false (errno set) when a write or the flush failed.
  bool finish();
  const std::string& name() const { return name_.empty() ? failed_name_ : name_; }
  /// The copy now stands under a final name: it stays.
  void keep();

 private:
  dos::DosServices& dos_;
  std::string name_;
  std::string failed_name_;
  std::unique_ptr<dos::File> file_;
  bool kept_ = false;
};

}  // namespace hdrcut
