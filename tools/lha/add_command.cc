// LHA a: adds files to an archive. The new archive is written under a
// temporary name, the kept members copied across and each file packed in
// pieces as it is read, and only once whole it takes the archive's place.
#include <algorithm>
#include <cerrno>

#include "dos/dos_rules.h"
#include "tools/lha/archive_writer.h"
#include "tools/lha/command_parts.h"
#include "tools/lha/dos_stamp.h"
#include "tools/lha/temporary_file.h"

namespace lzh {
namespace {

constexpr uint64_t kProgressSize = uint64_t{1} << 20;

std::string with_default_extension(std::string_view path) {
  std::string result(path);
  if (result.find('.', last_component_start(result)) == std::string::npos) result += ".LZH";
  return result;
}

// DOS shows file names in upper case; the second byte of a Shift-JIS
// character is not a letter even when it looks like one.
std::string dos_member_name(std::string_view name) {
  std::string result(name);
  for (size_t i = 0; i < result.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(result[i]);
    if (dos::is_lead_byte(c) && i + 1 < result.size()) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      result[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return result;
}

// Puts the new archive in place. An archive already there is replaced in
// one step once the new one's data is on the disk, so that at every moment,
// a kill or a power loss included, its name holds the old archive or the new
// one whole. A new name holds nothing of the user's yet: no flush is paid.
bool replace_archive(dos::DosServices& dos, const std::string& archive, TemporaryFile& temporary,
                     bool archive_exists, std::string& reason) {
  if (!archive_exists) {
    if (temporary.put_in_place(archive)) return true;
    reason = "cannot rename " + temporary.path() + ": " + dos.last_error_text();
    return false;
  }
  if (!temporary.finish_on_disk()) {
    reason = archive + ": cannot write: " + dos.last_error_text() + ", left unchanged";
    return false;
  }
  if (!temporary.replace(archive)) {
    reason = "cannot replace " + archive + ": " + dos.last_error_text() + ", left unchanged";
    return false;
  }
  return true;
}

struct SourceFile {
  std::string path;
  std::string member_name;
  int64_t mtime = 0;
  uint64_t size = 0;
};

// The files a FILE argument names (wildcards allowed); empty when none.
std::vector<SourceFile> source_files(dos::DosServices& dos, const std::string& pattern) {
  std::vector<SourceFile> files;
  const std::string folder = pattern.substr(0, last_component_start(pattern));
  const bool wild = dos::has_wildcards(std::string_view(pattern).substr(folder.size()));
  for (const dos::FoundEntry& entry : dos.find(pattern, 0)) {
    if (entry.attributes & dos::kDirectory) continue;
    // A name without wildcards names one file, also where a twin differing
    // in case matches it.
    if (!wild && !dos.same_entry(pattern, folder + entry.name)) continue;
    std::string written = wild ? entry.name : pattern.substr(folder.size());
    files.push_back({folder + entry.name, dos_member_name(written), entry.mtime, entry.size});
  }
  return files;
}

// Files of one DOS name (A.TXT and a.txt on a host that tells case, or
// two folders' A.TXT) would become one member: the later one is refused,
// as the earlier one's bytes would be lost without a word. The same file
// named twice is one file, and the later naming replaces it as before.
std::vector<SourceFile> without_name_twins(dos::DosServices& dos, std::vector<SourceFile> sources, int& status) {
  std::vector<SourceFile> kept;
  for (SourceFile& source : sources) {
    auto twin = std::find_if(kept.begin(), kept.end(), [&](const SourceFile& k) {
      return dos::same_name_ignoring_case(k.member_name, source.member_name) && !dos.same_entry(k.path, source.path);
    });
    if (twin != kept.end()) {
      report(dos, source.path + ": the same member name as " + twin->path + ", not added");
      status = std::max(status, kSomethingRefused);
      continue;
    }
    kept.push_back(std::move(source));
  }
  return kept;
}

// A file to add, read through the DOS services.
class FileSource final : public PackSource {
 public:
  explicit FileSource(dos::File& file) : file_(file) {}
  size_t read(char* buffer, size_t size) override { return file_.read(buffer, size); }
  bool failed() const override { return file_.read_failed(); }
  bool rewind() override { return file_.seek(0); }

 private:
  dos::File& file_;
};

// The temporary archive. The reason of the first failed write is kept, as
// clean-up calls change errno before it is reported.
class FileTarget final : public PackTarget {
 public:
  explicit FileTarget(dos::File& file) : file_(file) {}
  bool write(std::string_view bytes) override {
    if (!file_.write(bytes)) return fail();
    position_ += bytes.size();
    return true;
  }
  bool seek(uint64_t position) override {
    if (!file_.seek(static_cast<int64_t>(position))) return fail();
    position_ = position;
    return true;
  }
  uint64_t position() const override { return position_; }
  /// Sets errno to the reason of the first failure.
  void restore_errno() const {
    if (failed_errno_ != 0) errno = failed_errno_;
  }

 private:
  bool fail() {
    if (failed_errno_ == 0) failed_errno_ = errno != 0 ? errno : EIO;
    return false;
  }
  dos::File& file_;
  uint64_t position_ = 0;
  int failed_errno_ = 0;
};

// One member of the new archive: an old member kept as it is, or a file
// packed in its place (source >= 0), or a file added at the end.
struct Slot {
  const MemberEntry* old = nullptr;
  int source = -1;
};

bool may_replace(const Slot& slot, const std::vector<SourceFile>& sources, std::string_view name) {
  if (slot.source >= 0) return dos::same_name_ignoring_case(sources[static_cast<size_t>(slot.source)].member_name, name);
  const MemberEntry& m = *slot.old;
  return m.kind == MemberKind::kFile && m.header.directory.empty() && dos::same_name_ignoring_case(m.header.name, name);
}

// The members of the new archive in order: the old ones, each file put in
// the place of the first of the same name without directory (ASCII letters
// in any case), the others after them. A file named twice takes its place
// once.
std::vector<Slot> plan_slots(const ArchiveListing* old, const std::vector<SourceFile>& sources) {
  std::vector<Slot> slots;
  if (old != nullptr) {
    for (const MemberEntry& m : old->members) slots.push_back({&m, -1});
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    auto same = std::find_if(slots.begin(), slots.end(),
                             [&](const Slot& s) { return may_replace(s, sources, sources[i].member_name); });
    if (same != slots.end()) {
      same->source = static_cast<int>(i);
    } else {
      slots.push_back({nullptr, static_cast<int>(i)});
    }
  }
  return slots;
}

bool copy_old_member(OpenArchive& archive, const MemberEntry& m, PackTarget& target) {
  const uint64_t end = m.data_offset + m.header.packed_size;
  return copy_archive_bytes(*archive.bytes, m.header_offset, end - m.header_offset, target);
}

struct AddRun {
  dos::DosServices& dos;
  const std::string& archive;
  OpenArchive* old;
  FileTarget& target;
  int status = kAllDone;
  bool changed = false;
};

// Writes one slot. False when the run must stop: the archive being written
// can no longer be made whole (the reason has been reported).
bool write_slot(AddRun& run, const Slot& slot, const SourceFile* source) {
  if (source == nullptr) {
    if (copy_old_member(*run.old, *slot.old, run.target)) return true;
    run.target.restore_errno();
    report(run.dos, run.archive + ": cannot copy a member: " + run.dos.last_error_text() + ", left unchanged");
    return false;
  }
  // A file that cannot be opened is refused before anything of it is
  // written; the member it would replace stays.
  std::unique_ptr<dos::File> file;
  if (refuse_special(run.dos, source->path)) {
    file = run.dos.open(source->path, dos::Mode::kReadBinary);
    if (!file) report(run.dos, source->path + ": " + run.dos.last_error_text());
  }
  if (!file) {
    run.status = std::max(run.status, kInputUnusable);
    return slot.old == nullptr || write_slot(run, slot, nullptr);
  }
  if (source->size >= kProgressSize && run.dos.console_error_is_terminal()) {
    report(run.dos, source->member_name + ": packing " + std::to_string(source->size) + " bytes");
  }
  FileSource input(*file);
  const uint64_t start = run.target.position();
  const WrittenMember member =
      write_member(source->member_name, dos_stamp(source->mtime), source->size, input, run.target);
  switch (member.result) {
    case MemberWrite::kWritten:
      run.changed = true;
      return true;
    case MemberWrite::kNameDoesNotFit:
    case MemberWrite::kTooLarge:
      report(run.dos, source->path + ": name too long or file too large for a member");
      run.status = std::max(run.status, kSomethingRefused);
      // Nothing is written for these before they are found, except a file
      // that grew past the limit while it was read.
      if (run.target.position() != start) return false;
      return slot.old == nullptr || write_slot(run, slot, nullptr);
    case MemberWrite::kReadFailed:
      input.failed();
      report(run.dos, source->path + ": " + run.dos.last_error_text());
      break;
    case MemberWrite::kChanged:
      report(run.dos, source->path + ": changed while it was read");
      break;
    case MemberWrite::kWriteFailed:
      run.target.restore_errno();
      report(run.dos, run.archive + ": cannot write: " + run.dos.last_error_text());
      break;
  }
  report(run.dos, run.archive + ": left unchanged");
  return false;
}

}  // namespace

int add_files(dos::DosServices& dos, const CommandLine& line) {
  const std::string archive = with_default_extension(line.names[0]);
  std::optional<uint8_t> attributes = dos.attributes(archive);
  if (attributes && (*attributes & (dos::kDirectory | dos::kReadOnly))) {
    report(dos, archive + ": cannot be written");
    return kSomethingRefused;
  }
  std::optional<OpenArchive> old;
  if (attributes) {
    old = open_archive(dos, archive);
    if (!old) return kInputUnusable;
    if (old->listing.end != ArchiveEnd::kClean) {
      const bool truncated = old->listing.end == ArchiveEnd::kTruncated;
      report(dos, archive + (truncated ? ": archive is truncated" : ": archive is damaged") + ", left unchanged");
      return kInputUnusable;
    }
  }
  int status = kAllDone;
  std::vector<SourceFile> sources;
  for (size_t i = 1; i < line.names.size(); ++i) {
    std::vector<SourceFile> files = source_files(dos, line.names[i]);
    if (files.empty()) {
      report(dos, line.names[i] + ": file not found");
      status = std::max(status, kInputUnusable);
    }
    sources.insert(sources.end(), files.begin(), files.end());
  }
  sources = without_name_twins(dos, std::move(sources), status);
  if (sources.empty()) return status;
  const std::string folder = archive.substr(0, last_component_start(archive));
  std::optional<TemporaryFile> temporary = TemporaryFile::create(dos, folder, "TMP");
  if (!temporary) {
    report(dos, archive + ": cannot write: " + dos.last_error_text());
    return kInputUnusable;
  }
  FileTarget target(temporary->file());
  AddRun run{dos, archive, old ? &*old : nullptr, target, status};
  // Leading bytes before the first member (a self-extracting stub) stay.
  if (old && !old->listing.members.empty() &&
      !copy_archive_bytes(*old->bytes, 0, old->listing.members[0].header_offset, target)) {
    target.restore_errno();
    report(dos, archive + ": cannot write: " + dos.last_error_text());
    return kInputUnusable;
  }
  for (const Slot& slot : plan_slots(old ? &old->listing : nullptr, sources)) {
    const SourceFile* source = slot.source >= 0 ? &sources[static_cast<size_t>(slot.source)] : nullptr;
    if (!write_slot(run, slot, source)) return kInputUnusable;
  }
  if (!run.changed) return run.status;
  if (!target.write(std::string(1, '\0'))) {
    target.restore_errno();
    report(dos, archive + ": cannot write: " + dos.last_error_text());
    return kInputUnusable;
  }
  // Everything of the old archive is copied: it is closed before the new
  // one takes its name, as Windows replaces no file that is open.
  run.old = nullptr;
  old.reset();
  std::string reason;
  if (!replace_archive(dos, archive, *temporary, attributes.has_value(), reason)) {
    report(dos, reason);
    return kInputUnusable;
  }
  return run.status;
}

}  // namespace lzh
