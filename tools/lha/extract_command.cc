// LHA e: writes every file member, without its directory part, into the
// destination folder. Each file is written under a temporary name and
// renamed into place only once its length and CRC checked out.
#include <algorithm>
#include <memory>
#include <vector>

#include "tools/lha/archive_reader.h"
#include "tools/lha/command_parts.h"
#include "tools/lha/dos_stamp.h"
#include "tools/lha/member_name.h"
#include "tools/lha/temporary_file.h"

namespace lzh {
namespace {

// "DIR\" for "DIR" or "DIR\"; a drive ("D:") or empty stays as it is.
std::string as_folder(std::string_view destination) {
  std::string folder(destination);
  if (folder.empty() || last_component_start(folder) == folder.size()) return folder;
  return folder + "\\";
}

bool is_folder(dos::DosServices& dos, const std::string& folder) {
  if (folder.empty()) return true;
  std::string path = folder;
  // The root ("\" or "D:\") is tested as itself, any other folder without
  // its final separator.
  if (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
  if (path.back() == ':') path += "\\";
  std::optional<uint8_t> attributes = dos.attributes(path);
  return attributes && (*attributes & dos::kDirectory);
}

std::string damage_text(DataResult result, const StoredHeader& header) {
  switch (result) {
    case DataResult::kDamaged:
      return "CRC or length error, no file written";
    case DataResult::kTruncated:
      return "data cut short, no file written";
    case DataResult::kUnsupportedMethod:
      return "unsupported method " + header.method + ", no file written";
    case DataResult::kReadFailed:
    case DataResult::kWriteFailed:
    case DataResult::kOk:
      break;
  }
  return "cannot write";
}

// The file is whole and in place by now, so a time that cannot be set is
// only reported: the file stays, with the time of extraction.
void set_member_time(dos::DosServices& dos, const MemberEntry& member, const std::string& target) {
  std::optional<int64_t> mtime = member_mtime(member.header.level, member.header.stamp);
  if (mtime && !dos.set_modification_time(target, *mtime)) {
    report(dos, target + ": time stamp not set: " + dos.last_error_text());
  }
}

// A file of the member's name is never replaced. When it holds the member's
// bytes already (a rerun over the same archive, or two archives sharing a
// file) the member counts as extracted; any other file keeps the name and
// the member is refused. The bytes are compared, not only the size and the
// CRC-16, which two different files share too easily. A device or FIFO of
// that name is never read: it might not end.
int compare_existing(dos::DosServices& dos, ArchiveBytes& archive, const MemberEntry& member,
                     const std::string& target) {
  std::unique_ptr<dos::File> existing;
  if (dos.entry_kind(target) == dos::EntryKind::kFile) existing = dos.open(target, dos::Mode::kReadBinary);
  if (!existing) {
    report(dos, target + ": already exists, skipped");
    return kSomethingRefused;
  }
  bool same = true;
  std::vector<char> held;
  DataResult result = member_data(archive, member, [&](std::string_view piece) {
    held.resize(piece.size());
    if (existing->read(held.data(), held.size()) != piece.size() ||
        std::string_view(held.data(), held.size()) != piece) {
      same = false;
    }
    return same;  // the rest cannot make it the same again
  });
  char extra = 0;
  same = same && result == DataResult::kOk && existing->read(&extra, 1) == 0 && !existing->read_failed();
  existing->close();
  if (same) {
    report(dos, target + ": already there with the same bytes, kept");
    return kAllDone;
  }
  if (result == DataResult::kReadFailed) {
    report(dos, target + ": cannot read the archive: " + dos.last_error_text());
    return kInputUnusable;
  }
  // Data that does not check out is reported as when no file is there.
  if (result != DataResult::kOk && result != DataResult::kWriteFailed) {
    report(dos, target + ": " + damage_text(result, member.header));
    return kInputUnusable;
  }
  report(dos, target + ": already exists, skipped");
  return kSomethingRefused;
}

int extract_file(dos::DosServices& dos, ArchiveBytes& archive, const MemberEntry& member,
                 const std::string& folder) {
  NameCheck check = plain_member_name(member.header.name, member.header.name_from_extension,
                                      member.header.directory);
  if (!check.refusal.empty()) {
    report(dos, "member refused (" + check.refusal + "): " + member.header.name);
    return kSomethingRefused;
  }
  const std::string target = folder + check.name;
  if (dos.attributes(target)) return compare_existing(dos, archive, member, target);
  std::optional<TemporaryFile> temporary = TemporaryFile::create(dos, folder, "TMP");
  if (!temporary) {
    report(dos, target + ": cannot write: " + dos.last_error_text());
    return kSomethingRefused;
  }
  // The reason is taken where the write failed, before any clean-up can
  // change errno.
  std::string write_error;
  DataResult result = member_data(archive, member, [&](std::string_view piece) {
    if (temporary->file().write(piece)) return true;
    write_error = dos.last_error_text();
    return false;
  });
  if (result == DataResult::kOk) {
    if (temporary->put_in_place(target)) {
      set_member_time(dos, member, target);
      return kAllDone;
    }
    write_error = dos.last_error_text();
  }
  if (result == DataResult::kReadFailed) {
    report(dos, target + ": cannot read the archive: " + dos.last_error_text());
    return kInputUnusable;
  }
  const bool write_fault = result == DataResult::kOk || result == DataResult::kWriteFailed;
  report(dos, target + ": " + (write_fault ? "cannot write: " + write_error : damage_text(result, member.header)));
  return write_fault ? kSomethingRefused : kInputUnusable;
}

}  // namespace

int extract_members(dos::DosServices& dos, const CommandLine& line) {
  const std::string& archive_path = line.names[0];
  std::optional<OpenArchive> archive = open_archive(dos, archive_path);
  if (!archive) return kInputUnusable;
  const std::string folder = line.names.size() > 1 ? as_folder(line.names[1]) : std::string();
  if (!is_folder(dos, folder)) {
    report(dos, line.names[1] + ": no such folder");
    return kInputUnusable;
  }
  const ArchiveListing& listing = archive->listing;
  int status = kAllDone;
  for (const MemberEntry& member : listing.members) {
    if (member.kind == MemberKind::kDirectory) continue;
    if (member.kind == MemberKind::kLink) {
      report(dos, "link member skipped: " + member.header.name);
      status = std::max(status, kSomethingRefused);
      continue;
    }
    status = std::max(status, extract_file(dos, *archive->bytes, member, folder));
  }
  if (listing.end == ArchiveEnd::kDamaged) {
    report(dos, archive_path + ": damaged after the last readable member");
    status = kInputUnusable;
  }
  return status;
}

}  // namespace lzh
