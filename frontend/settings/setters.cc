#include "frontend/settings/setters.h"

#include <cstdint>
#include <string>

#include "common/file_tests.h"
#include "common/sjis.h"
#include "common/upper_sjis.h"

namespace frontend {

namespace {

constexpr std::string_view kLogName = "ZUV-ISH.LOG";
constexpr int16_t kMessageLines = 300;
constexpr int16_t kMailLines = 3000;

// The longest head of value that fits limit bytes without parting a
// double-byte character: a field cut in the middle of one would end in a
// lone lead byte that swallows whatever is written after it.
std::string_view whole_characters(std::string_view value, size_t limit) {
  if (value.size() <= limit) return value;
  size_t end = 0;
  while (end < limit) {
    size_t step = common::char_length(value, end);
    if (end + step > limit) break;
    end += step;
  }
  return value.substr(0, end);
}

template <size_t N>
void store(common::FixedText<N>& field, std::string_view value) {
  field = whole_characters(value, N - 1);
}

std::string upper(std::string_view value) {
  std::string text(value);
  return common::upper_sjis(text);
}

bool is_bare_drive(std::string_view value) { return value.size() == 2 && value[1] == ':'; }

// A directory value is only taken whole: a cut name would be another
// directory than the one just tested.
bool directory_accepted(dos::DosServices& dos, std::string_view value) {
  if (value.empty() || value.size() >= PathText::kCapacity) return false;
  return is_bare_drive(value) || common::dir_exists(dos, value);
}

std::string format_number(std::string_view head, int16_t number) {
  return std::string(head) + std::to_string(number);
}

}  // namespace

int16_t read_setting_number(std::string_view value) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  int32_t magnitude = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    // Held just past the range, so that long digit runs cannot overflow.
    if (magnitude <= INT16_MAX) magnitude = magnitude * 10 + (value[i] - '0');
  }
  int32_t number = negative ? -magnitude : magnitude;
  if (number > INT16_MAX) return INT16_MAX;
  if (number < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(number);
}

void set_myeditor(dos::DosServices& dos, Settings& settings, std::string_view value) {
  // A path cut to the field would name a file other than the one found.
  if (value.empty() || value.size() >= PathText::kCapacity) return;
  if (!common::file_exists(dos, value)) return;
  settings.myeditor = value;
  if (settings.openfiles == 0) settings.openfiles = 1;
}

void set_myterm(dos::DosServices&, Settings& settings, std::string_view value) {
  // Upper-cased whole, so that the field's own cut keeps a double-byte
  // character whole where the 255-byte work buffer would part it.
  std::string text(value);
  store(settings.myterm, common::upper_sjis_whole(text));
}

void set_logdir(dos::DosServices& dos, Settings& settings, std::string_view value) {
  std::string log_path = std::string(value) + "\\" + std::string(kLogName);
  // logdir and log_path must stay one pair: a cut log path would open the
  // work log somewhere else than the echo says.
  if (log_path.size() >= PathText::kCapacity) return;
  if (!directory_accepted(dos, value)) return;
  settings.logdir = value;
  settings.log_path = log_path;
}

void set_ishdir(dos::DosServices& dos, Settings& settings, std::string_view value) {
  if (directory_accepted(dos, value)) settings.ishdir = value;
}

void set_zuvdir(dos::DosServices& dos, Settings& settings, std::string_view value) {
  if (directory_accepted(dos, value)) settings.zuvdir = value;
}

void set_openfiles(dos::DosServices&, Settings& settings, std::string_view value) {
  int16_t number = read_setting_number(value);
  if (number > settings.openfiles) settings.openfiles = number;
}

void set_encode(dos::DosServices&, Settings& settings, std::string_view value) {
  std::string text = upper(value);
  if (contains_word(text, "INTERNET")) {
    settings.encode = "/s7";
    settings.internet_mode = 1;
  }
  if (contains_word(text, "MAIL")) {
    settings.maxlines = kMailLines;
    settings.mail_mode = 1;
  }
  // Checked after MAIL, so that a value with both words ends in message mode.
  if (contains_word(text, "MES")) {
    settings.maxlines = kMessageLines;
    settings.mail_mode = 0;
  }
  if (text == "/S7" || text == "/SS") settings.encode = text;
}

void set_maxlines(dos::DosServices&, Settings& settings, std::string_view value) {
  int16_t number = read_setting_number(value);
  if (number != 0) {
    settings.maxlines = number;
    return;
  }
  bool mail = contains_word(upper(value), "MAIL");
  settings.maxlines = mail ? kMailLines : kMessageLines;
  settings.mail_mode = mail ? 1 : 0;
}

void set_multivolium(dos::DosServices&, Settings& settings, std::string_view value) {
  store(settings.multivolium, upper(value));
  // The limit of this moment is kept; a later change of maxlines does not
  // rebuild the option.
  settings.multivolume_option =
      settings.multivolium == "ON" ? format_number("/MV", settings.maxlines) : std::string();
}

void set_osname(dos::DosServices&, Settings& settings, std::string_view value) {
  std::string text = upper(value);
  if (text == "MSDOS") {
    settings.osname = "/m";
  } else if (text == "MAC") {
    settings.osname = "/ma";
  } else {
    store(settings.osname, text);
  }
}

void set_escseq(dos::DosServices&, Settings& settings, std::string_view value) {
  std::string text = upper(value);
  if (text == "ON") {
    settings.escseq = "/e";
  } else if (text == "OFF") {
    settings.escseq = "/n";
  } else {
    store(settings.escseq, value);
  }
}

void set_ishmarklines(dos::DosServices&, Settings& settings, std::string_view value) {
  int16_t number = read_setting_number(value);
  if (number != 0) {
    settings.ishmarklines = format_number("/t", number);
  } else {
    store(settings.ishmarklines, value);
  }
}

void set_commandlines(dos::DosServices&, Settings& settings, std::string_view value) {
  store(settings.commandlines, value);
}
void set_decode(dos::DosServices&, Settings& settings, std::string_view value) { store(settings.decode, value); }
void set_hdrcutary(dos::DosServices&, Settings& settings, std::string_view value) {
  store(settings.hdrcutary, value);
}
void set_starttag(dos::DosServices&, Settings& settings, std::string_view value) {
  store(settings.starttag, value);
}
void set_mailtotag(dos::DosServices&, Settings& settings, std::string_view value) {
  store(settings.mailtotag, value);
}
void set_mailfromtag(dos::DosServices&, Settings& settings, std::string_view value) {
  store(settings.mailfromtag, value);
}
void set_inettag(dos::DosServices&, Settings& settings, std::string_view value) {
  store(settings.inettag, value);
}
void set_endtag(dos::DosServices&, Settings& settings, std::string_view value) { store(settings.endtag, value); }

void copy_ext(dos::DosServices&, Settings& settings, std::string_view value) { store(settings.ext, value); }
void copy_prefix(dos::DosServices&, Settings& settings, std::string_view value) { store(settings.prefix, value); }
void copy_postfix(dos::DosServices&, Settings& settings, std::string_view value) {
  store(settings.postfix, value);
}
// No existence test here, but a cut name would still be another directory.
void copy_ishdir(dos::DosServices&, Settings& settings, std::string_view value) {
  if (value.size() < PathText::kCapacity) settings.ishdir = value;
}
void copy_zuvdir(dos::DosServices&, Settings& settings, std::string_view value) {
  if (value.size() < PathText::kCapacity) settings.zuvdir = value;
}

}  // namespace frontend
