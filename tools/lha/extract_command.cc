// LHA e: writes every file member, without its directory part, into the
// destination folder. Each file is written under a temporary name and
// renamed into place only once its length and CRC checked out.
#include <algorithm>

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

int extract_file(dos::DosServices& dos, ArchiveBytes& archive, const MemberEntry& member,
                 const std::string& folder) {
  NameCheck check = plain_member_name(member.header.name, member.header.name_from_extension,
                                      member.header.directory);
  if (!check.refusal.empty()) {
    report(dos, "member refused (" + check.refusal + "): " + member.header.name);
    return kSomethingRefused;
  }
  const std::string target = folder + check.name;
  if (dos.attributes(target)) {
    report(dos, target + ": already exists, skipped");
    return kSomethingRefused;
  }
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
