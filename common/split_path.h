#pragma once

#include <string>
#include <string_view>

namespace common {

/// The parts of a DOS path, each cut to its capacity less one:
/// drive 2 bytes, directory 65, name 8, extension 4, or fewer where that
/// many would split a character (see whole_characters.h).
struct PathParts {
  std::string drive;      // "C:"
  std::string directory;  // "\TOOLS\"
  std::string name;       // "ZUV-ISH"
  std::string extension;  // ".EXE"
};

/// Splits at most 80 characters of the path (after leading blanks), walking
/// from its end; a backslash that is a Shift-JIS second byte is no separator.
PathParts split_path(std::string_view path);

/// The parts of the path of a file that lies on a host folder, such as the
/// program's own: drive and directory whole, however long (a host folder has
/// no DOS path limit), and the last component split as split_path splits it.
PathParts split_file_path(std::string_view path);

}  // namespace common
