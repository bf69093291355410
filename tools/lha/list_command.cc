// LHA l -n1: the names of the file members that match any pattern, one a
// line and nothing else, since the list is read back as a response file.
#include <algorithm>

#include "dos/dos_rules.h"
#include "tools/lha/archive_reader.h"
#include "tools/lha/command_parts.h"
#include "tools/lha/member_name.h"

namespace lzh {
namespace {

bool matches_any(const std::vector<std::string>& names, std::string_view member_name) {
  if (names.size() < 2) return true;
  for (size_t i = 1; i < names.size(); ++i) {
    std::string_view pattern(names[i]);
    if (dos::wildcard_match(pattern.substr(last_component_start(pattern)), member_name)) return true;
  }
  return false;
}

}  // namespace

int list_names(dos::DosServices& dos, const CommandLine& line, const OutputSink& output) {
  const std::string& archive_path = line.names[0];
  std::optional<OpenArchive> archive = open_archive(dos, archive_path);
  if (!archive) return kInputUnusable;
  const ArchiveListing& listing = archive->listing;
  int status = kAllDone;
  std::string list;
  for (const MemberEntry& member : listing.members) {
    if (member.kind != MemberKind::kFile) continue;
    NameCheck check = plain_member_name(member.header.name, member.header.name_from_extension,
                                        member.header.directory);
    if (!check.refusal.empty()) {
      // A name that extraction refuses must not reach the list either.
      report(dos, "member refused (" + check.refusal + "): " + member.header.name);
      status = std::max(status, kSomethingRefused);
      continue;
    }
    if (matches_any(line.names, check.name)) list += check.name + "\r\n";
  }
  if (listing.end == ArchiveEnd::kTruncated || listing.end == ArchiveEnd::kDamaged) {
    report(dos, archive_path + (listing.end == ArchiveEnd::kTruncated ? ": truncated" : ": damaged"));
    status = kInputUnusable;
  }
  if (!output(list)) {
    report(dos, "cannot write the list");
    return kInputUnusable;
  }
  return status;
}

}  // namespace lzh
