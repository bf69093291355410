#include "tools/ish/ish_command.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "dos/dos_rules.h"
#include "tools/ish/crc.h"
#include "tools/ish/decoder.h"
#include "tools/ish/encoder.h"
#include "tools/ish/header_record.h"
#include "tools/ish/restored_name.h"
#include "tools/ish/time_stamp.h"

namespace ish {
namespace {

constexpr int kDone = 0;
constexpr int kSkipped = 1;
constexpr int kUnusable = 2;
constexpr size_t kProgressFrom = 1u << 20;

enum class OsFilter { kAll, kNotMac, kMacOnly };

struct IshSwitches {
  bool restore = false;
  OsFilter filter = OsFilter::kAll;  // restore: the last of /m and /ma
  uint8_t os = kOsMsDos;             // create
  const Packing* packing = nullptr;
  bool colour = false;
  int title_every = 50;
  int line_limit = 0;
  std::vector<std::string> names;
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

std::optional<int> number_after(std::string_view s, size_t prefix) {
  if (s.size() <= prefix || s.size() > prefix + 6) return std::nullopt;
  int value = 0;
  for (char c : s.substr(prefix)) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// One switch (without its '/'); false when it is not one of ours.
bool apply_switch(std::string_view word, IshSwitches& s) {
  const std::string w = lower(word);
  if (w == "r") s.restore = true;
  else if (w == "m") { s.filter = OsFilter::kNotMac; s.os = kOsMsDos; }
  else if (w == "ma") { s.filter = OsFilter::kMacOnly; s.os = kOsMac; }
  else if (w == "s" || w == "s7") s.packing = &jis7_packing();
  else if (w == "ss") s.packing = &shift_jis_packing();
  else if (w == "s8") s.packing = &jis8_packing();
  else if (w == "sn") s.packing = &non_kana_packing();
  else if (w == "n") s.colour = false;
  else if (w == "e") s.colour = true;
  else if (w == "@") {}
  else if (w.rfind("mv", 0) == 0 && number_after(w, 2)) s.line_limit = *number_after(w, 2);
  else if (w[0] == 't' && number_after(w, 1)) s.title_every = *number_after(w, 1);
  else return false;
  return true;
}

// Each '/' starts a switch, also glued to a name ("FOO.TXT/r/ma").
bool parse(dos::DosServices& dos, const std::vector<std::string>& arguments, IshSwitches& s) {
  for (const std::string& argument : arguments) {
    size_t slash = argument.find('/');
    if (slash != 0) s.names.push_back(argument.substr(0, slash));
    while (slash != std::string::npos) {
      size_t next = argument.find('/', slash + 1);
      std::string_view word = std::string_view(argument).substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
      if (word.empty() || !apply_switch(word, s)) {
        dos.console_error("ISH: unknown switch /" + std::string(word) + "\n");
        return false;
      }
      slash = next;
    }
  }
  return true;
}

std::optional<std::string> read_whole(dos::DosServices& dos, const std::string& path) {
  std::unique_ptr<dos::File> file = dos.open(path, dos::Mode::kReadBinary);
  if (!file) return std::nullopt;
  std::string data;
  char buffer[1 << 16];
  for (size_t got; (got = file->read(buffer, sizeof buffer)) > 0;) data.append(buffer, got);
  // Part of a file is no input at all: restoring or encoding it would give
  // output that looks whole.
  bool failed = file->read_failed();
  file->close();
  if (failed) return std::nullopt;
  return data;
}

bool is_path_separator(char c) { return c == '\\' || c == ':' || c == '/'; }

// Where the name after the last separator starts. Walked from the front
// character by character: the second byte of 表 or ソ is 0x5C and no '\'.
size_t name_start(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); i += dos::char_length(path, i)) {
    if (is_path_separator(path[i])) start = i + 1;
  }
  return start;
}

std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty() || name_start(dir) == dir.size()) return dir + name;
  return dir + "\\" + name;
}

std::string base_name(const std::string& path) { return path.substr(name_start(path)); }

bool exists(dos::DosServices& dos, const std::string& path) { return dos.attributes(path).has_value(); }

// Writes the file whole under a temporary name, then renames it into place,
// so that a name in the directory always holds a checked file.
bool write_into_place(dos::DosServices& dos, const std::string& dir, const std::string& path,
                      const std::string& data, std::string& reason) {
  std::string temp;
  for (int i = 0; i < 1000 && temp.empty(); ++i) {
    std::string candidate = join_path(dir, "ISH" + std::to_string(10000 + i).substr(1) + ".$$$");
    if (!exists(dos, candidate)) temp = candidate;
  }
  if (temp.empty()) {
    reason = "no temporary name free";
    return false;
  }
  std::unique_ptr<dos::File> file = dos.open(temp, dos::Mode::kWriteBinary);
  if (!file) {
    reason = dos.last_error_text();
    return false;
  }
  bool written = file->write(data);
  bool closed = file->close();
  if (!written || !closed || !dos.rename(temp, path)) {
    reason = dos.last_error_text();
    dos.remove(temp);
    return false;
  }
  return true;
}

std::string failure_text(const RestoredText& r) {
  switch (r.status) {
    case TextStatus::kBlockFailed: {
      std::string lines;
      for (int n : r.lost_lines) lines += " <" + std::to_string(n) + ">";
      return "block " + std::to_string(r.failed_block) + " lost" + lines + ", cannot repair";
    }
    case TextStatus::kTruncated: return "unexpected end of text";
    case TextStatus::kCrcMismatch: return "CRC error";
    case TextStatus::kVolumesMissing:
      return "volumes missing (" + std::to_string(r.volumes_found) + " of " +
             std::to_string(r.volumes_expected) + " found)";
    case TextStatus::kBadHeader: return "header record unusable";
    case TextStatus::kNotStored: return "cannot write (" + r.store_error + ")";
    case TextStatus::kRestored: break;
  }
  return "";
}

// A refused name as it may be shown: control bytes would drive the console.
std::string printable(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

bool wanted(OsFilter filter, uint8_t os) {
  bool mac = os == kOsMac || os == kOsMacOld;
  return filter == OsFilter::kAll || (filter == OsFilter::kMacOnly) == mac;
}

// A file this run wrote: a second copy of the same text (a log that quotes
// a posting) is then no clash.
struct WrittenFile {
  std::string path;
  size_t size;
  uint32_t crc;
};

int restore_one(dos::DosServices& dos, const RestoredText& r, const std::string& dir,
                std::vector<WrittenFile>& written) {
  std::string reason;
  std::optional<std::string> name = restored_name(r.header.name83, reason);
  std::string shown = name ? *name : printable(r.header.name83);
  if (!name) {
    dos.console_error("ISH: " + shown + " : name refused (" + reason + ")\n");
    return kSkipped;
  }
  if (r.status != TextStatus::kRestored) {
    dos.console_error("ISH: " + shown + " : " + r.marks + " " + failure_text(r) + ", no file written\n");
    return kSkipped;
  }
  std::string path = join_path(dir, *name);
  const WrittenFile file{path, r.data.size(), r.crc32};
  for (const WrittenFile& w : written) {
    if (w.path == file.path && w.size == file.size && w.crc == file.crc) {
      dos.console_error("ISH: " + shown + " : the same text again, restored already.\n");
      return kDone;
    }
  }
  if (exists(dos, path)) {
    dos.console_error("ISH: " + shown + " : file already exists. Skip it.\n");
    return kSkipped;
  }
  if (!write_into_place(dos, dir, path, r.data, reason)) {
    dos.console_error("ISH: " + shown + " : cannot write (" + reason + ")\n");
    return kSkipped;
  }
  written.push_back(file);
  // The data is whole and in place, so a time that cannot be set is only
  // noted: the file stays, with the time of restoring.
  std::optional<int64_t> mtime = restored_mtime(r.header);
  if (mtime && !dos.set_modification_time(path, *mtime)) {
    dos.console_error("ISH: " + shown + " : time stamp not set (" + dos.last_error_text() + ")\n");
  }
  dos.console_error("ISH: " + shown + " : " + r.marks + " Finished.\n");
  return kDone;
}

int restore(dos::DosServices& dos, const IshSwitches& s) {
  if (s.names.empty() || s.names.size() > 2) {
    dos.console_error("ISH: usage: ISH FILE /r [/m | /ma] [DESTDIR]\n");
    return kUnusable;
  }
  std::optional<std::string> input = read_whole(dos, s.names[0]);
  if (!input) {
    dos.console_error("ISH: cannot read " + s.names[0] + "\n");
    return kUnusable;
  }
  const std::string dir = s.names.size() == 2 ? s.names[1] : std::string();
  DecodeProgress progress;
  if (input->size() >= kProgressFrom && dos.console_error_is_terminal()) {
    progress = [&dos](size_t done, size_t total) {
      dos.console_error("\rISH: " + std::to_string(done * 100 / total) + "%");
    };
  }
  std::vector<RestoredText> texts = decode_texts(*input, progress);
  if (progress) dos.console_error("\r         \r");
  if (texts.empty()) {
    dos.console_error("ISH: cannot find ish header in " + s.names[0] + "\n");
    return kUnusable;
  }
  int status = kDone;
  std::vector<WrittenFile> written;
  for (const RestoredText& r : texts)
    if (wanted(s.filter, r.header.os)) status = std::max(status, restore_one(dos, r, dir, written));
  return status;
}

// Local time of the file as DOS packs it, and the zone's standard offset.
void file_time(int64_t mtime, uint32_t& dos_time, int32_t& zone_west) {
  std::time_t t = static_cast<std::time_t>(mtime);
  const std::tm* local_now = std::localtime(&t);
  if (local_now == nullptr) {
    // A time the host cannot break down: the earliest DOS time, zone UTC.
    dos_time = dos_time_from(1980, 1, 1, 0, 0, 0);
    zone_west = 0;
    return;
  }
  std::tm local = *local_now;
  const std::tm* utc_now = std::gmtime(&t);
  std::tm utc = utc_now != nullptr ? *utc_now : local;
  dos_time = dos_time_from(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec);
  // The difference of the two broken-down times, in whole days and seconds.
  int day_difference = local.tm_yday - utc.tm_yday;
  if (local.tm_year != utc.tm_year) day_difference = local.tm_year > utc.tm_year ? 1 : -1;
  int32_t east = day_difference * 86400 + (local.tm_hour - utc.tm_hour) * 3600 +
                 (local.tm_min - utc.tm_min) * 60 + (local.tm_sec - utc.tm_sec);
  // The field holds the standard offset; summer time is left out.
  if (local.tm_isdst > 0) east -= 3600;
  zone_west = -east;
}

int create(dos::DosServices& dos, const IshSwitches& s, const OutputSink& output) {
  if (s.names.size() != 1) {
    dos.console_error("ISH: usage: ISH ARCHIVE [/s7 | /ss | /s8 | /sn] [/m | /ma] [/n | /e] [/tN] [/MVn]\n");
    return kUnusable;
  }
  const std::string& path = s.names[0];
  std::optional<std::string> data = read_whole(dos, path);
  std::vector<dos::FoundEntry> found = dos.find(path, 0);
  if (!data || found.empty()) {
    dos.console_error("ISH: cannot read " + path + "\n");
    return kUnusable;
  }
  EncodeOptions o;
  o.packing = s.packing != nullptr ? s.packing : &jis7_packing();
  o.name = base_name(path);
  o.os = s.os;
  o.colour = s.colour;
  o.title_every = s.title_every;
  o.line_limit = s.line_limit;
  o.line_end = "\r\n";
  file_time(found.front().mtime, o.dos_time, o.zone_west);
  EncodeResult result = encode(*data, o);
  if (!result.ok) {
    dos.console_error("ISH: " + o.name + " : " + result.reason + "\n");
    return kUnusable;
  }
  if (!output(result.text)) {
    dos.console_error("ISH: cannot write the ISH text\n");
    return kUnusable;
  }
  return kDone;
}

}  // namespace

int run_ish(dos::DosServices& dos, const std::vector<std::string>& arguments,
            const OutputSink& output) {
  IshSwitches s;
  if (!parse(dos, arguments, s)) return kUnusable;
  return s.restore ? restore(dos, s) : create(dos, s, output);
}

}  // namespace ish
