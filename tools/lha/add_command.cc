// LHA a: adds files to an archive, which is rewritten whole under a
// temporary name and only then takes the archive's place.
#include <algorithm>

#include "dos/dos_rules.h"
#include "tools/lha/archive_writer.h"
#include "tools/lha/command_parts.h"
#include "tools/lha/dos_stamp.h"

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

bool write_whole_file(dos::DosServices& dos, const std::string& path, std::string_view bytes) {
  std::unique_ptr<dos::File> file = dos.open(path, dos::Mode::kWriteBinary);
  if (!file) return false;
  const bool written = file->write(bytes);
  const bool closed = file->close();
  if (written && closed) return true;
  dos.remove(path);
  return false;
}

// Puts the new archive in place: the old one steps aside under a temporary
// name first, so that a failed rename can bring it back.
bool replace_archive(dos::DosServices& dos, const std::string& archive, const std::string& temporary,
                     bool archive_exists, std::string& reason) {
  if (!archive_exists) {
    if (dos.rename(temporary, archive)) return true;
    reason = "cannot rename " + temporary + ": " + dos.last_error_text();
    dos.remove(temporary);
    return false;
  }
  std::string folder = archive.substr(0, last_component_start(archive));
  std::optional<std::string> aside = unused_temporary_name(dos, folder, "BAK");
  if (!aside || !dos.rename(archive, *aside)) {
    reason = "cannot replace " + archive + ": " + dos.last_error_text();
    dos.remove(temporary);
    return false;
  }
  if (!dos.rename(temporary, archive)) {
    reason = "cannot rename " + temporary + ": " + dos.last_error_text();
    dos.rename(*aside, archive);
    dos.remove(temporary);
    return false;
  }
  dos.remove(*aside);
  return true;
}

struct SourceFile {
  std::string path;
  std::string member_name;
  int64_t mtime = 0;
};

// The files a FILE argument names (wildcards allowed); empty when none.
std::vector<SourceFile> source_files(dos::DosServices& dos, const std::string& pattern) {
  std::vector<SourceFile> files;
  const std::string folder = pattern.substr(0, last_component_start(pattern));
  const bool wild = dos::has_wildcards(std::string_view(pattern).substr(folder.size()));
  for (const dos::FoundEntry& entry : dos.find(pattern, 0)) {
    if (entry.attributes & dos::kDirectory) continue;
    std::string written = wild ? entry.name : pattern.substr(folder.size());
    files.push_back({folder + entry.name, dos_member_name(written), entry.mtime});
  }
  return files;
}

// Adds one file to `bytes`, the archive being built. kAllDone when added,
// else the status its refusal gives; stop is set when the archive itself
// is unusable and nothing may be written.
int add_one_file(dos::DosServices& dos, const std::string& archive, const SourceFile& source,
                 std::string& bytes, bool& stop) {
  std::optional<std::string> data = read_whole_file(dos, source.path);
  if (!data) {
    report(dos, source.path + ": " + dos.last_error_text());
    return kInputUnusable;
  }
  if (data->size() >= kProgressSize && dos.console_error_is_terminal()) {
    report(dos, source.member_name + ": packing " + std::to_string(data->size()) + " bytes");
  }
  std::optional<std::string> member = make_member(source.member_name, *data, dos_stamp(source.mtime));
  if (!member) {
    report(dos, source.path + ": name too long or file too large for a member");
    return kSomethingRefused;
  }
  std::string updated, reason;
  if (!add_member(bytes, source.member_name, *member, updated, reason)) {
    report(dos, archive + ": " + reason + ", left unchanged");
    stop = true;
    return kInputUnusable;
  }
  bytes = std::move(updated);
  return kAllDone;
}

}  // namespace

int add_files(dos::DosServices& dos, const CommandLine& line) {
  const std::string archive = with_default_extension(line.names[0]);
  std::optional<uint8_t> attributes = dos.attributes(archive);
  if (attributes && (*attributes & (dos::kDirectory | dos::kReadOnly))) {
    report(dos, archive + ": cannot be written");
    return kSomethingRefused;
  }
  std::string bytes;
  if (attributes) {
    std::optional<std::string> old = read_whole_file(dos, archive);
    if (!old) {
      report(dos, archive + ": " + dos.last_error_text());
      return kInputUnusable;
    }
    bytes = std::move(*old);
  }
  int status = kAllDone;
  bool changed = false;
  for (size_t i = 1; i < line.names.size(); ++i) {
    std::vector<SourceFile> files = source_files(dos, line.names[i]);
    if (files.empty()) {
      report(dos, line.names[i] + ": file not found");
      status = std::max(status, kInputUnusable);
    }
    for (const SourceFile& source : files) {
      bool stop = false;
      const int added = add_one_file(dos, archive, source, bytes, stop);
      if (stop) return added;
      changed = changed || added == kAllDone;
      status = std::max(status, added);
    }
  }
  if (!changed) return status;
  const std::string folder = archive.substr(0, last_component_start(archive));
  std::optional<std::string> temporary = unused_temporary_name(dos, folder, "TMP");
  if (!temporary || !write_whole_file(dos, *temporary, bytes)) {
    report(dos, archive + ": cannot write: " + dos.last_error_text());
    return kInputUnusable;
  }
  std::string reason;
  if (!replace_archive(dos, archive, *temporary, attributes.has_value(), reason)) {
    report(dos, reason);
    return kInputUnusable;
  }
  return status;
}

}  // namespace lzh
