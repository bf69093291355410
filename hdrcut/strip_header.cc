// Removing the first 128 bytes of one file, keeping the file as it was under
// a numbered name beside it.
#include <algorithm>
#include <cerrno>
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

// The copy is made under a name of its own beside the file, created only
// where nothing holds it, so that neither a failure nor a kill can leave a
// cut file under the file's name, and two runs never share one.
constexpr char kTemporaryStem[] = "HDRC";
constexpr int kTemporaryNumbers = 10000;

std::string temporary_name(std::string_view name, int number) {
  std::array<char, 5> digits{};
  for (int i = 3, n = number; i >= 0; --i, n /= 10) digits[static_cast<size_t>(i)] = static_cast<char>('0' + n % 10);
  return std::string(name.substr(0, last_component_start(name))) + kTemporaryStem +
         std::string(digits.data(), 4) + ".TMP";
}

// The unfinished copy: registered for removal on an interrupt, and removed
// on the way out unless it was renamed to the file's name. An exception
// (memory running out) passes through here too.
class TemporaryCopy {
 public:
  explicit TemporaryCopy(dos::DosServices& services) : dos_(services) {}
  ~TemporaryCopy() {
    if (file_) file_->close();
    if (!name_.empty() && !kept_) {
      dos_.remove(name_);
      dos_.forget_on_interrupt(name_);
    }
  }
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;

  /// Creates the first free name beside `name`; false (errno set, the name
  /// tried last kept for the report) when none can be had.
  bool create(std::string_view name) {
    for (int number = 0; number < kTemporaryNumbers; ++number) {
      name_ = temporary_name(name, number);
      // Made and registered in one step; a name another run holds is
      // never registered, so never removed for this one.
      file_ = dos_.create_removed_on_interrupt(name_, dos::Mode::kCreateNewBinary);
      if (file_) return true;
      if (errno != EEXIST) break;
    }
    std::string tried = std::move(name_);
    name_.clear();
    failed_name_ = std::move(tried);
    return false;
  }

  dos::File& file() { return *file_; }
  /// Closes the copy; false when data still buffered failed to go out.
  bool close() {
    bool closed = file_->close();
    file_.reset();
    return closed;
  }
  const std::string& name() const { return name_.empty() ? failed_name_ : name_; }
  /// The copy now stands under the file's name: it stays.
  void keep() {
    kept_ = true;
    dos_.forget_on_interrupt(name_);
  }

 private:
  dos::DosServices& dos_;
  std::string name_;
  std::string failed_name_;
  std::unique_ptr<dos::File> file_;
  bool kept_ = false;
};

}  // namespace

bool zuv_rule(std::string_view name, dos::File& test_stream) {
  std::string extension = extension_of(name);
  if (common::upper_sjis(extension) != ".ZUV") return true;
  std::string first_line;
  if (!test_stream.read_line(first_line, kFirstLineBuffer)) return false;
  return first_line.size() == kTreatedLineLength;
}

Next strip_header(HdrcutRun& run, std::string_view name) {
  std::unique_ptr<dos::File> from = run.dos.open(name, dos::Mode::kReadBinary);
  if (!from) {
    run.dos.console_error(common::format_text(kCannotOpen, {name}));
    return Next::kEndFailed;
  }
  TemporaryCopy copy(run.dos);
  if (!copy.create(name)) {
    run.dos.console_error(common::format_text(kCannotOpen, {copy.name()}));
    return Next::kEndFailed;
  }
  bool copied = run.dos.copy_file_tail(*from, kHeaderSize, copy.file());
  if (!copied && from->read_failed()) {
    run.dos.console_error(common::format_text(kReadError, {name, run.dos.last_error_text()}));
    return Next::kEndFailed;
  }
  from->close();
  // The write's own reason, before closing can change it; data still
  // buffered can fail on the way out as well.
  std::string error = copied ? std::string() : run.dos.last_error_text();
  bool closed = copy.close();
  if (copied && !closed) error = run.dos.last_error_text();
  if (!copied || !closed) {
    run.dos.console_error(common::format_text(kWriteError, {copy.name(), error, name}));
    return Next::kEndFailed;
  }
  // Only a whole copy comes this far: the file moves to its backup and the
  // copy takes its name.
  std::optional<std::string> backup = move_to_backup(run, name);
  if (!backup) {
    run.dos.console_error(std::string(kRenameError) + ": " + run.dos.last_error_text() + "\n");
    return Next::kEndFailed;
  }
  if (!run.dos.rename(copy.name(), name)) {
    error = run.dos.last_error_text();
    // Put back as it was: the file under its name, no backup.
    if (!run.dos.rename(*backup, name)) {
      run.dos.console_error(common::format_text(kPutBackError, {name, error, *backup}));
      return Next::kEndFailed;
    }
    run.dos.console_error(common::format_text(kWriteError, {copy.name(), error, name}));
    return Next::kEndFailed;
  }
  copy.keep();
  return Next::kGoOn;
}

}  // namespace hdrcut
