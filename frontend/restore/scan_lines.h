// The lines the scan examines: the pieces of a file as read_line gives them,
// except that the quoted-printable and base64 bodies of a saved mail are
// given as the lines they decode to, so that a text mailed in such a body is
// found like any other.
#pragma once

#include <deque>
#include <string>

#include "dos/dos_services.h"
#include "readings/mail_body.h"

namespace frontend {

class ScanLines {
 public:
  /// Pieces of at most `limit` - 1 bytes, as File::read_line reads them.
  ScanLines(dos::File& file, size_t limit) : file_(file), limit_(limit) {}

  /// The next piece or decoded line (a decoded one ends in '\n'); false at
  /// the end of the file.
  bool next(std::string& line);

 private:
  dos::File& file_;
  size_t limit_;
  ish::readings::MailBody mail_;
  std::deque<std::string> decoded_;
  bool ended_ = false;
};

}  // namespace frontend
