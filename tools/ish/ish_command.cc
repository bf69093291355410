#include "tools/ish/ish_command.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "dos/dos_rules.h"
#include "tools/ish/crc.h"
#include "tools/ish/dos_paths.h"
#include "tools/ish/encoder.h"
#include "tools/ish/header_record.h"
#include "tools/ish/ish_restore.h"

namespace ish {
namespace {

constexpr int kDone = 0;
constexpr int kSkipped = 1;
constexpr int kUnusable = 2;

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
  if (!s.restore) return create(dos, s, output);
  if (s.names.empty() || s.names.size() > 2) {
    dos.console_error("ISH: usage: ISH FILE /r [/m | /ma] [DESTDIR]\n");
    return kUnusable;
  }
  RestoreRequest request;
  request.input = s.names[0];
  request.dir = s.names.size() == 2 ? s.names[1] : std::string();
  request.filter = s.filter;
  return restore_texts(dos, request);
}

}  // namespace ish
