#include "tools/ish/ish_command.h"

#include <algorithm>
#include <ctime>
#include <new>
#include <optional>

#include "tools/ish/dos_paths.h"
#include "ish/encoder.h"
#include "ish/header_record.h"
#include "tools/ish/ish_restore.h"

namespace ish {
namespace {

constexpr int kDone = 0;
constexpr int kUnusable = 2;
constexpr size_t kReadBuffer = 1 << 18;
constexpr size_t kWriteBuffer = 1 << 20;

struct IshSwitches {
  bool restore = false;
  OsFilter filter = OsFilter::kAll;  // restore: the last of /m and /ma
  uint8_t os = kOsMsDos;             // create
  const Packing* packing = nullptr;
  bool colour = false;
  int title_every = 50;
  int line_limit = 0;
  bool outcomes = false;  // restore: a line a text on standard output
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
  else if (w == "o") s.outcomes = true;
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

// The file read through once for its size and sums, then again as it is
// encoded: a file that cannot be read whole gives no text at all, and the
// text goes out in large pieces without the file or the text held whole.
int create(dos::DosServices& dos, const IshSwitches& s, const OutputSink& output) {
  if (s.names.size() != 1) {
    dos.console_error("ISH: usage: ISH ARCHIVE [/s7 | /ss | /s8 | /sn] [/m | /ma] [/n | /e] [/tN] [/MVn]\n");
    return kUnusable;
  }
  const std::string& path = s.names[0];
  dos::EntryKind kind = dos.entry_kind(path);
  if (kind == dos::EntryKind::kSpecial || kind == dos::EntryKind::kFolder) {
    dos.console_error("ISH: " + path + " is not an ordinary file\n");
    return kUnusable;
  }
  std::vector<dos::FoundEntry> found = kind == dos::EntryKind::kFile ? dos.find(path, 0) : std::vector<dos::FoundEntry>();
  std::unique_ptr<dos::File> file = found.empty() ? nullptr : dos.open(path, dos::Mode::kReadBinary);
  if (!file) {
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
  EncodePlan plan = plan_encoding(found.front().size, o);
  if (!plan.ok) {
    dos.console_error("ISH: " + o.name + " : " + plan.reason + "\n");
    return kUnusable;
  }
  DataSource source = [&file](char* buffer, size_t size) { return file->read(buffer, size); };
  FileSums sums;
  bool whole = sum_file(plan, source, sums, kReadBuffer);
  if (file->read_failed()) {
    dos.console_error("ISH: cannot read " + path + "\n");
    return kUnusable;
  }
  file->close();
  file = whole ? dos.open(path, dos::Mode::kReadBinary) : nullptr;
  EncodeResult result;
  if (file) {
    bool written = true;
    OutputSink out = [&](std::string_view bytes) { return written = output(bytes); };
    result = encode_stream(plan, sums, source, out, o, kWriteBuffer);
    if (!written) {
      dos.console_error("ISH: cannot write the ISH text\n");
      return kUnusable;
    }
    if (file->read_failed()) {
      dos.console_error("ISH: cannot read " + path + "\n");
      return kUnusable;
    }
    file->close();
  } else {
    result.reason = "the file changed while it was read";
  }
  if (!result.ok) {
    dos.console_error("ISH: " + o.name + " : " + result.reason + "\n");
    return kUnusable;
  }
  return kDone;
}

int run_command_line(dos::DosServices& dos, const std::vector<std::string>& arguments,
                     const OutputSink& output) {
  IshSwitches s;
  if (!parse(dos, arguments, s)) return kUnusable;
  if (!s.restore) return create(dos, s, output);
  if (s.names.empty()) {
    dos.console_error("ISH: usage: ISH FILE... /r [/m | /ma] [/o] [DESTDIR]\n");
    return kUnusable;
  }
  RestoreRequest request;
  // The last of several names is the directory unless it is an ordinary
  // file: "ISH LOG.TXT OUT /r" as ever, and logs may follow one another.
  std::vector<std::string> inputs = s.names;
  if (inputs.size() >= 2 && dos.entry_kind(inputs.back()) != dos::EntryKind::kFile) {
    request.dir = inputs.back();
    inputs.pop_back();
  }
  request.input = inputs.front();
  request.more_inputs.assign(inputs.begin() + 1, inputs.end());
  request.filter = s.filter;
  bool written = true;
  if (s.outcomes) request.outcome = [&](std::string_view line) { written = output(line) && written; };
  const int status = restore_texts(dos, request);
  if (!written) {
    dos.console_error("ISH: cannot write the report of the texts\n");
    return std::max(status, 1);
  }
  return status;
}

}  // namespace

int run_ish(dos::DosServices& dos, const std::vector<std::string>& arguments,
            const OutputSink& output) {
  // Running out of memory unwinds through the temporary files, which
  // remove themselves: nothing half-made stays under any name.
  try {
    return run_command_line(dos, arguments, output);
  } catch (const std::bad_alloc&) {
    dos.console_error("ISH: out of memory\n");
    return kUnusable;
  }
}

}  // namespace ish
