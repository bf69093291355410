/*
 * Runs ECHO and COPY against a MemoryDos and works out program names and DOS paths from text. Both
 * commands first split off the redirection, then drop the command word, then send their message
 * through emit, which picks the file or the console. They reach files only through MemoryDos, so
 * its attributes, limits and errors apply to them too. Scans for separators step over double-byte
 * characters, whose second byte can equal '\'.
 */
#include "dos/memory/memory_commands.h"

#include <cerrno>

#include "dos/dos_rules.h"
#include "dos/memory/memory_dos.h"

namespace dos::memory {
namespace {

// The last component of a path; '\' as a second byte does not separate.
std::string_view last_component(std::string_view path) {
  // start follows the latest separator: in "C:\A\B.TXT" it ends at 5, giving "B.TXT". A path that
  // ends in a separator gives an empty name.
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (is_lead_byte(static_cast<unsigned char>(path[i]))) {
      ++i;
    } else if (path[i] == '\\' || path[i] == '/' || path[i] == ':') {
      start = i + 1;
    }
  }
  return path.substr(std::min(start, path.size()));
}

std::string upper(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); i += char_length(text, i)) {
    result += upper_ascii(text[i]);
    // The second byte is copied as it is, because it can fall in the range of 'a' to 'z' without
    // being a letter.
    if (char_length(text, i) == 2) result += text[i + 1];
  }
  return result;
}

// Writes a built-in's output where the command sends it: DOS text into a
// redirected file, else the console (whose layer adds the CR).
bool emit(MemoryDos& dos, const RedirectedCommand& redirected, std::string_view line) {
  if (redirected.output_path.empty()) {
    dos.console_output(std::string(line) + "\n");
    return true;
  }
  // Binary modes, because the CR is written out below; a text mode would add another.
  Mode mode = redirected.append_output ? Mode::kAppendBinary : Mode::kWriteBinary;
  std::unique_ptr<File> out = dos.open(redirected.output_path, mode);
  if (!out) return false;
  bool written = out->write(std::string(line) + "\r\n");
  // close comes first in the condition so that it runs even after a failed write.
  return out->close() && written;
}

// Stops at '.' as well as at a blank, so "ECHO.text" leaves ".text". The separator stays in front
// of the result for run_echo to judge.
std::string_view after_word(std::string_view command) {
  command = skip_blanks(command);
  size_t end = 0;
  while (end < command.size() && !is_blank(command[end]) && command[end] != '.') ++end;
  return command.substr(end);
}

}  // namespace

std::string program_word(std::string_view text) {
  text = skip_blanks(text);
  size_t end = 0;
  // A redirection sign ends the word even without a blank: "ish>LOG" gives "ISH".
  while (end < text.size() && !is_blank(text[end]) && text[end] != '<' && text[end] != '>') {
    end += char_length(text, end);
  }
  std::string_view name = last_component(text.substr(0, end));
  // Only the last dot counts: "A.B.COM" gives "A.B".
  size_t dot = name.rfind('.');
  return upper(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string program_extension(std::string_view path) {
  std::string_view name = last_component(path);
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : upper(name.substr(dot + 1));
}

int run_echo(MemoryDos& dos, std::string_view text) {
  RedirectedCommand redirected = split_redirection(text);
  std::string_view rest = after_word(redirected.command);
  std::string_view word = trim_blanks(rest);
  // "ECHO." prints an empty line, whereas "ECHO" followed by nothing or by blanks reports the
  // state.
  bool dot = !rest.empty() && rest.front() == '.';
  std::string line;
  if (word.empty() && !dot) {
    line = "ECHO is on";
  } else if (!dot && (upper(word) == "ON" || upper(word) == "OFF")) {
    return 0;  // sets the echo state, which one command never shows
  } else {
    // rest has at least one character here, as there is a word or a dot. "ECHO  hi" with two
    // blanks prints " hi".
    line = std::string(rest.substr(1));  // one separator goes, the rest is as written
  }
  return emit(dos, redirected, line) ? 0 : 1;
}

int run_copy(MemoryDos& dos, std::string_view text) {
  RedirectedCommand redirected = split_redirection(text);
  std::vector<TailWord> words = split_command_tail(after_word(redirected.command));
  // file() is empty for a directory as well as for a missing name, and a wrong number of words
  // ends in the same message.
  if (words.size() != 2 || !dos.file(words[0].text)) {
    emit(dos, redirected, "File not found");
    return 1;
  }
  std::string target = words[1].text;
  std::optional<uint8_t> target_attributes = dos.attributes(target);
  if (target_attributes && (*target_attributes & kDirectory) != 0) {
    if (target.back() != '\\' && target.back() != '/' && target.back() != ':') target += '\\';
    target += last_component(words[0].text);
  }
  std::unique_ptr<File> out = dos.open(target, Mode::kWriteBinary);
  bool copied = out && out->write(*dos.file(words[0].text));
  // An error may show only on closing, so it too makes the copy fail.
  if (out && !out->close()) copied = false;
  if (!copied) return 1;
  emit(dos, redirected, "        1 file(s) copied");
  return 0;
}

std::optional<std::string> dos_path_under(const std::map<char, std::string>& host_dirs,
                                          std::string_view host_path) {
  const std::pair<const char, std::string>* best = nullptr;
  for (const auto& drive : host_dirs) {
    const std::string& dir = drive.second;
    // The prefix must end at a component: "/srv/in" holds "/srv/in/A" but not "/srv/input". The
    // root is treated apart because its own '/' is already the separator.
    bool inside = dir == "/" ? (!host_path.empty() && host_path.front() == '/')
                             : (host_path.substr(0, dir.size()) == dir &&
                                (host_path.size() == dir.size() || host_path[dir.size()] == '/'));
    // The strict comparison keeps the first drive in letter order when two share one folder.
    if (inside && (best == nullptr || dir.size() > best->second.size())) best = &drive;
  }
  if (best == nullptr) {
    errno = ENOENT;
    return std::nullopt;
  }
  std::string path{best->first, ':', '\\'};
  // With C: on "/srv/in", the path "/srv/in/SUB/A.TXT" leaves "/SUB/A.TXT" and becomes
  // "C:\SUB\A.TXT".
  std::string_view rest = host_path.substr(best->second == "/" ? 1 : best->second.size());
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  for (char c : rest) path += c == '/' ? '\\' : c;
  while (path.size() > 3 && ends_in_backslash(path)) path.pop_back();
  return path;
}

}  // namespace dos::memory
