// Where the interpreter's texts go: a built-in's output to standard output or
// to the file it is redirected to, its complaints to the error stream.
#pragma once

#include <memory>
#include <string_view>

#include "dos/dos_rules.h"
#include "dos/dos_services.h"

namespace command {

class CommandOutput {
 public:
  CommandOutput(dos::DosServices& dos, const dos::RedirectedCommand& redirected);

  /// Creates or opens the redirected file, as DOS does before the command
  /// runs. False (and a message) when it cannot be made.
  bool open();
  /// One line of output: "\r\n" ends it in a redirected file (DOS text); on
  /// the console the layer turns "\n" into CR LF.
  void line(std::string_view text);
  /// A DOS message such as "File not found", on the error stream so that it
  /// never lands in a redirected file that a caller reads as data.
  void error(std::string_view text);
  /// Closes the redirected file; false when a write failed.
  bool close();

 private:
  dos::DosServices& dos_;
  const dos::RedirectedCommand& redirected_;
  std::unique_ptr<dos::File> file_;
  bool failed_ = false;
};

}  // namespace command
