// Removing the first 128 bytes of one file, keeping the file as it was under
// a numbered name beside it.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "common/format_text.h"
#include "common/sjis.h"
#include "common/split_path.h"
#include "common/upper_sjis.h"
#include "dos/dos_rules.h"
#include "hdrcut/hdrcut_steps.h"
#include "hdrcut/hdrcut_texts.h"

namespace hdrcut {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr int kBackupNumbers = 1000;
// The first line of a .ZUV file is read up to 2047 characters.
constexpr size_t kFirstLineBuffer = 2048;
constexpr size_t kTreatedLineLength = 641;
constexpr size_t kCopyBlock = 64 * 1024;

std::string numbered(const std::string& base, int number) {
  std::array<char, 8> digits{};
  digits[0] = '.';
  digits[1] = static_cast<char>('0' + number / 100);
  digits[2] = static_cast<char>('0' + number / 10 % 10);
  digits[3] = static_cast<char>('0' + number % 10);
  return base + std::string(digits.data(), 4);
}

// Where the last component of a path begins: after its last backslash
// (not a Shift-JIS second byte) or after a drive colon.
size_t last_component_start(std::string_view path) {
  size_t start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (common::is_lead_byte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
    } else if (path[i] == '\\') {
      start = i + 1;
    }
  }
  return start;
}

// Drive, directory and main name (cut to eight bytes) of the name. The
// drive and directory are taken whole: split_path sees 80 bytes and keeps 65
// of a directory, and past those limits the backup would leave the file's
// directory under a fragment of a directory name.
std::string backup_base(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  size_t start = last_component_start(name);
  return std::string(name.substr(0, start)) + common::split_path(name.substr(start)).name;
}

// The extension of the name's last component, with its dot; split_path on a
// path past 80 bytes would give that of a fragment.
std::string extension_of(std::string_view name) {
  return common::split_path(name.substr(last_component_start(name))).extension;
}

// The first free number; rename refuses an existing name, so no file is
// ever replaced.
std::optional<std::string> move_to_backup(HdrcutRun& run, std::string_view name) {
  std::string base = backup_base(name);
  for (int number = 0; number < kBackupNumbers; ++number) {
    std::string backup = numbered(base, number);
    // FOO.000 is not its own backup, whatever a layer makes of a rename
    // onto the same name: the copy would read the file it is writing.
    if (dos::same_name_ignoring_case(backup, name)) continue;
    if (run.dos.rename(name, backup)) return backup;
  }
  return std::nullopt;
}

enum class Copy { kDone, kReadFailed, kWriteFailed };

// Copies everything after the header; on a failed read or write, the system
// error text comes back in `error`. A short read is only the end of the data
// when the file says no read failed.
Copy copy_after_header(HdrcutRun& run, dos::File& from, dos::File& to, std::string& error) {
  std::string buffer(kCopyBlock, '\0');
  size_t to_skip = kHeaderSize;
  for (size_t count = from.read(buffer.data(), buffer.size()); count > 0;
       count = from.read(buffer.data(), buffer.size())) {
    size_t skipped = std::min(to_skip, count);
    to_skip -= skipped;
    if (count > skipped && !to.write(std::string_view(buffer.data() + skipped, count - skipped))) {
      error = run.dos.last_error_text();
      return Copy::kWriteFailed;
    }
  }
  if (from.read_failed()) {
    error = run.dos.last_error_text();
    return Copy::kReadFailed;
  }
  return Copy::kDone;
}

}  // namespace

bool zuv_rule(std::string_view name, dos::File& test_stream) {
  std::string extension = extension_of(name);
  if (common::upper_sjis(extension) != ".ZUV") return true;
  std::string first_line;
  if (!test_stream.read_line(first_line, kFirstLineBuffer)) return false;
  return first_line.size() == kTreatedLineLength;
}

Next strip_header(HdrcutRun& run, std::string_view name) {
  std::optional<std::string> backup = move_to_backup(run, name);
  if (!backup) {
    run.dos.console_error(std::string(kRenameError) + ": " + run.dos.last_error_text() + "\n");
    return Next::kEndFailed;
  }
  std::unique_ptr<dos::File> from = run.dos.open(*backup, dos::Mode::kReadBinary);
  if (!from) {
    run.dos.console_error(common::format_text(kCannotOpen, {*backup}));
    return Next::kEndFailed;
  }
  std::unique_ptr<dos::File> to = run.dos.open(name, dos::Mode::kWriteBinary);
  if (!to) {
    from->close();
    run.dos.console_error(common::format_text(kCannotOpen, {name}));
    return Next::kEndFailed;
  }
  std::string error;
  Copy copied = copy_after_header(run, *from, *to, error);
  from->close();
  // Data still buffered can fail on the way out as well.
  if (!to->close() && copied == Copy::kDone) {
    error = run.dos.last_error_text();
    copied = Copy::kWriteFailed;
  }
  if (copied == Copy::kReadFailed) {
    run.dos.console_error(common::format_text(kReadError, {*backup, error, name, *backup}));
    return Next::kEndFailed;
  }
  if (copied == Copy::kWriteFailed) {
    run.dos.console_error(common::format_text(kWriteError, {name, error, *backup}));
    return Next::kEndFailed;
  }
  return Next::kGoOn;
}

}  // namespace hdrcut
