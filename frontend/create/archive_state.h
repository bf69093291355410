// What archive creation settles for the rest of a creating run.
#pragma once

#include <string>

namespace frontend {

struct ArchiveState {
  std::string archive_name;
  std::string source_drive;
  std::string source_dir;
  std::string source_ext;
  int archive_origin = 0;
};

}  // namespace frontend
