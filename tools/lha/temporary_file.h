// A file made under a fresh temporary name beside its final one, removed
// again unless it is put in place: an error, a stop or running out of
// memory never leaves it behind, and an interrupt removes it too.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_services.h"

namespace lzh {

class TemporaryFile {
 public:
  /// Creates "LHA$0000.<extension>" in `folder` (a path prefix ending in
  /// '\' or ':', or empty), taking the next number while a name is held:
  /// the name is made in one step, so two runs never share it. nullopt with
  /// errno set when no name can be made.
  static std::optional<TemporaryFile> create(dos::DosServices& dos, std::string_view folder,
                                             std::string_view extension);

  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile();

  const std::string& path() const { return path_; }
  /// The open file, for writing (and seeking back over what was written).
  dos::File& file() { return *file_; }
  /// Closes the file; false (errno set) when a write failed on the way.
  bool close();
  /// Closes it and renames it to `target`, a name nothing holds; false with
  /// errno set, and the temporary file removed, when either fails.
  bool put_in_place(std::string_view target);
  /// Hands its data to the disk and closes it: before it replaces a user's
  /// file, so that a power loss cannot leave the name on an empty file.
  /// False with errno set when a write or the flush failed.
  bool finish_on_disk();
  /// Puts it in the place of the file `target` in one step (finished first
  /// where the caller has not): the name holds the old file or this one
  /// whole at every moment. False with errno set, the temporary file
  /// removed and `target` as it was, when that fails.
  bool replace(std::string_view target);

 private:
  // The end of put_in_place and replace: forgotten by the interrupt when
  // the file stands under its final name, else removed.
  bool settle(bool under_its_name);
  TemporaryFile(dos::DosServices& dos, std::string path, std::unique_ptr<dos::File> file);
  void discard();

  dos::DosServices* dos_;
  std::string path_;
  std::unique_ptr<dos::File> file_;
  bool closed_ = false;
  bool finished_ = false;  // flushed to the disk and closed
  bool done_ = false;  // renamed or removed: nothing left to clean up
};

}  // namespace lzh
