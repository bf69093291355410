// Removing the first 128 bytes of one file, keeping the file as it was under
// a numbered name beside it. The file's name holds the file at every moment,
// a kill included: the cut copy is made whole and put on the disk, the
// backup is made beside the file (a second name for it, or a whole copy),
// and only then the copy replaces the file under its name in one step.
#include <algorithm>
#include <cerrno>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/format_text.h"
#include "common/sjis.h"
#include "common/split_path.h"
#include "common/upper_sjis.h"
#include "dos/dos_rules.h"
#include "hdrcut/hdrcut_steps.h"
#include "hdrcut/hdrcut_texts.h"
#include "hdrcut/temporary_copy.h"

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

std::string folder_of(std::string_view name) { return std::string(name.substr(0, last_component_start(name))); }

// Failures of a link that say the host cannot link here (a file system
// without links, a link count at its limit): the backup is a copy instead.
bool cannot_link(int error) {
  return error == ENOTSUP || error == EPERM || error == EXDEV || error == EMLINK || error == ENOSYS;
}

// The numbers from `number` on, each a name the backup may take: FOO.000 is
// not its own backup, whatever a layer makes of a name onto itself.
std::optional<std::string> next_backup_name(const std::string& base, std::string_view name, int& number) {
  for (; number < kBackupNumbers; ++number) {
    std::string backup = numbered(base, number);
    if (!dos::same_name_ignoring_case(backup, name)) return backup;
  }
  return std::nullopt;
}

// Copies the whole of `from`, or the part after the header, into a new
// temporary copy beside `name` and puts it on the disk. False after the
// report: a read error of `name`, or a write error that leaves `name` as it
// was.
bool make_copy(HdrcutRun& run, std::string_view name, dos::File& from, int64_t offset, TemporaryCopy& copy) {
  if (!copy.create(folder_of(name))) {
    run.dos.console_error(common::format_text(kCannotOpen, {copy.name()}));
    return false;
  }
  bool copied = run.dos.copy_file_tail(from, offset, copy.file());
  if (!copied && from.read_failed()) {
    run.dos.console_error(common::format_text(kReadError, {name, run.dos.last_error_text()}));
    return false;
  }
  // The write's own reason, before finishing can change it; data still
  // buffered can fail on the way out as well.
  std::string error = copied ? std::string() : run.dos.last_error_text();
  bool finished = copy.finish();
  if (copied && !finished) error = run.dos.last_error_text();
  if (!copied || !finished) {
    run.dos.console_error(common::format_text(kWriteError, {copy.name(), error, name}));
    return false;
  }
  return true;
}

// The backup as a whole copy with the file's date, where the host cannot
// link: it takes the first free number from `number` on once it is whole
// and on the disk (a rename never takes a held name).
std::optional<std::string> copy_to_backup(HdrcutRun& run, std::string_view name, const std::string& base,
                                          int number) {
  std::unique_ptr<dos::File> from = run.dos.open(name, dos::Mode::kReadBinary);
  if (!from) {
    run.dos.console_error(common::format_text(kCannotOpen, {name}));
    return std::nullopt;
  }
  TemporaryCopy copy(run.dos);
  if (!make_copy(run, name, *from, 0, copy)) return std::nullopt;
  from->close();
  std::vector<dos::FoundEntry> found = run.dos.find(name, dos::kHidden | dos::kSystem);
  if (found.size() == 1) run.dos.set_modification_time(copy.name(), found[0].mtime);
  while (std::optional<std::string> backup = next_backup_name(base, name, number)) {
    if (run.dos.rename(copy.name(), *backup)) {
      copy.keep();
      return backup;
    }
    if (errno != EEXIST) break;
    ++number;
  }
  run.dos.console_error(std::string(kRenameError) + ": " + run.dos.last_error_text() + "\n");
  return std::nullopt;
}

// The backup under the first free number, while the file keeps its name: a
// second name for the file where the host links, else a whole copy. A
// number that anything holds is passed over. nullopt after the report.
std::optional<std::string> make_backup(HdrcutRun& run, std::string_view name) {
  const std::string base = backup_base(name);
  int number = 0;
  while (std::optional<std::string> backup = next_backup_name(base, name, number)) {
    if (run.dos.link_file(name, *backup)) return backup;
    if (cannot_link(errno)) return copy_to_backup(run, name, base, number);
    if (errno != EEXIST) break;
    ++number;
  }
  run.dos.console_error(std::string(kRenameError) + ": " + run.dos.last_error_text() + "\n");
  return std::nullopt;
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
  std::unique_ptr<dos::File> from = run.dos.open(name, dos::Mode::kReadBinary);
  if (!from) {
    run.dos.console_error(common::format_text(kCannotOpen, {name}));
    return Next::kEndFailed;
  }
  TemporaryCopy copy(run.dos);
  if (!make_copy(run, name, *from, kHeaderSize, copy)) return Next::kEndFailed;
  from->close();
  // Only a whole copy on the disk comes this far.
  const std::optional<uint8_t> attributes = run.dos.attributes(name);
  std::optional<std::string> backup = make_backup(run, name);
  if (!backup) return Next::kEndFailed;
  // A read-only file steps aside as a DOS rename moves it: the bit goes
  // with the backup, and the name takes the copy.
  const bool read_only = attributes && (*attributes & dos::kReadOnly) != 0;
  if (read_only) run.dos.set_attributes(name, static_cast<uint8_t>(*attributes & ~dos::kReadOnly));
  if (!run.dos.replace_file(copy.name(), name)) {
    std::string error = run.dos.last_error_text();
    // The file never left its name: only the backup made for it goes.
    if (read_only) run.dos.set_attributes(*backup, static_cast<uint8_t>(*attributes & ~dos::kReadOnly));
    run.dos.remove(*backup);
    if (read_only) run.dos.set_attributes(name, *attributes);
    run.dos.console_error(common::format_text(kWriteError, {copy.name(), error, name}));
    return Next::kEndFailed;
  }
  copy.keep();
  // A copy made for the backup, or a second name whose bits the file's
  // replacement left behind, gets the file's attributes as they were.
  if (attributes && run.dos.attributes(*backup) != attributes) run.dos.set_attributes(*backup, *attributes);
  return Next::kGoOn;
}

}  // namespace hdrcut
