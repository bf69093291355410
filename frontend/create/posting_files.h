// The files of one posting, written under temporary names beside their
// final names and renamed only when every one of them is complete: a full
// disk, a read error or a kill never leaves a file under a posting's name
// that looks whole and is not.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "frontend/run/run_state.h"

namespace frontend {

class PostingFiles {
 public:
  /// Temporary names are made in `directory` ("" or ending in "\"), which
  /// is the directory of every final name of the set.
  PostingFiles(RunState& run, std::string directory);
  /// Removes every temporary file still open or unrenamed.
  ~PostingFiles();
  PostingFiles(const PostingFiles&) = delete;
  PostingFiles& operator=(const PostingFiles&) = delete;

  /// Starts the next file of the set, to become `final_path`. When no
  /// temporary file can be made: the set is discarded and the run stops
  /// with ■01■ naming final_path and `tag`.
  void open(const std::string& final_path, std::string_view tag);
  /// Writes to the file last opened; a failure is remembered.
  void write(std::string_view text);
  /// Closes the file last opened (a failure to flush is remembered).
  void close_current();
  /// Removes every temporary file of the set.
  void discard();
  /// Renames the set to its final names, each logged as converted from
  /// work_file_name. When a file could not be written whole or renamed,
  /// nothing of the set is left, the failure is reported (the run is
  /// marked) and the result is false.
  bool commit(std::string_view work_file_name);

 private:
  struct Entry {
    std::unique_ptr<dos::File> file;
    std::string temporary;
    std::string final_path;
    bool failed = false;
  };
  void report_failure(const std::string& final_path);

  RunState& run_;
  std::string directory_;
  std::vector<Entry> entries_;
};

}  // namespace frontend
