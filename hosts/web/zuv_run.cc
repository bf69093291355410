// The module's entry: one front-end run over a fresh memory drive, with the
// inputs taken from the module's file system and every file the run made
// put back there, as zuv-ish runs on the command line.
//   int zuv_run(const char* names, const char* environment)
// `names`: the input files' UTF-8 names, each ended by NUL, the list by an
// empty name; each is read from /input/NAME, in pieces as it is read. `environment`: "KEY=value"
// entries the same way, values in UTF-8. The files the run made (and
// ZUV-ISH.LOG) go to /output under their UTF-8 names; the result is the
// front end's exit status, or -1 when an input cannot be read (the run does
// not start).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dos/code_page.h"
#include "dos/memory/memory_dos.h"
#include "hosts/web/in_process_programs.h"
#include "hosts/web/web_dos.h"

namespace {

constexpr const char* kWorkDir = "C:\\WORK";
constexpr const char* kInputDir = "/input";
constexpr const char* kOutputDir = "/output";

EM_JS(void, report_progress, (double done, double total), {
  if (Module["onProgress"]) Module["onProgress"](done, total);
});

std::vector<std::string> split_list(const char* list) {
  std::vector<std::string> items;
  if (list == nullptr) return items;
  for (const char* p = list; *p != '\0'; p += items.back().size() + 1) items.emplace_back(p);
  return items;
}

// A path of the drive relative to the work folder, as a file name of the
// output folder: "C:\WORK\SUB\A.TXT" gives "SUB/A.TXT" (UTF-8).
std::string output_name(const std::string& dos_path) {
  std::string rest = dos_path.substr(std::string(kWorkDir).size() + 1);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  return dos::cp932_to_utf8(rest);
}

bool write_output(const std::string& name, const std::string& contents) {
  std::filesystem::path path = std::filesystem::path(kOutputDir) / name;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  return static_cast<bool>(out);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int zuv_run(const char* names, const char* environment) {
  dos::MemoryDos memory;
  memory.add_directory(kWorkDir);
  memory.set_current(kWorkDir);
  web::WebDos services(memory, [](uint64_t done, uint64_t total) {
    report_progress(static_cast<double>(done), static_cast<double>(total));
  });
  web::install_programs(memory, services);

  std::vector<std::string> arguments;
  std::set<std::string> inputs;
  for (const std::string& name : split_list(names)) {
    std::string dos_name = dos::utf8_to_cp932(name);
    std::string path = std::string(kWorkDir) + "\\" + dos_name;
    // Read in pieces from the module's file system (WORKERFS reads the
    // browser's File the same way): a big log is never held whole.
    if (!memory.add_outside_file(path, std::string(kInputDir) + "/" + name)) {
      std::fprintf(stderr, "zuv_run: cannot read input %s\n", name.c_str());
      return -1;
    }
    inputs.insert(path);
    arguments.push_back(dos_name);
  }
  for (const std::string& entry : split_list(environment)) {
    size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    memory.set_environment(entry.substr(0, equals), dos::utf8_to_cp932(entry.substr(equals + 1)));
  }

  int status = web::run_front_end(services, arguments);

  std::error_code error;
  std::filesystem::create_directories(kOutputDir, error);
  const std::string work_prefix = std::string(kWorkDir) + "\\";
  for (const std::string& path : memory.listing()) {
    if (!path.starts_with(work_prefix) || path.ends_with("\\") || inputs.count(path) > 0) continue;
    std::optional<std::string> contents = memory.file(path);
    if (contents && !write_output(output_name(path), *contents)) {
      std::fprintf(stderr, "zuv_run: cannot write %s\n", output_name(path).c_str());
      return -1;
    }
  }
  return status;
}

/// The code page 932 form of a UTF-8 name into `out` (room for `size`
/// bytes); the length written.
extern "C" EMSCRIPTEN_KEEPALIVE int zuv_cp932_name(const char* text, char* out, int size) {
  std::string bytes = dos::utf8_to_cp932(text);
  const size_t length = std::min(bytes.size(), static_cast<size_t>(size));
  std::copy_n(bytes.data(), length, out);
  return static_cast<int>(length);
}

/// 1 when a UTF-8 name has a code page 932 form that reads back as the same
/// name (a DOS drive can hold it), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int zuv_has_cp932_form(const char* text) {
  return dos::cp932_to_utf8(dos::utf8_to_cp932(text)) == text ? 1 : 0;
}
