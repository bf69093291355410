// What archive creation settles for the rest of a creating run.
#pragma once

#include <string>

namespace frontend {

struct ArchiveState {
  std::string archive_name;  // the posting's main name, at most 8 bytes
  std::string source_drive;
  std::string source_dir;
  std::string source_ext;
  // The main name of the first named file before filling: a single named
  // archive used where it lies keeps its own name for ISH.COM.
  std::string source_name;
  int archive_origin = 0;
};

}  // namespace frontend
