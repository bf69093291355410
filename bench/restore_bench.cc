// Throughput of the two loops of a restoring run that see the most bytes,
// against ordinary tools on the same files: the scan of a large saved log
// against `grep -c`, and hdrcut on a 1 GB file against `tail -c +129`.
// Prints MB/s and ratios; the files live in a temp folder that is removed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/run/run_state.h"
#include "hdrcut/hdrcut_steps.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kLogBytes = 200ull << 20;
constexpr uint64_t kBigFileBytes = 1ull << 30;

double seconds_of(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double mb_per_s(uint64_t bytes, double seconds) { return static_cast<double>(bytes) / (1 << 20) / seconds; }

// Ordinary conference lines with an ISH text now and then, CR LF like a
// saved DOS log.
uint64_t write_log(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  const std::string lines[] = {
      "\x82\xb1\x82\xea\x82\xcd\x89\xef\x8b\x63\x8e\xba\x82\xcc\x94\xad\x8c\xbe\x82\xc5\x82\xb7. Thanks for the tool!\r\n",
      "> quoted reply with a few words and <angle> brackets in it, as mails have\r\n",
      "From: member 1234 (HANDLE)  Subject: re: the new archive of last week\r\n",
      "\r\n",
  };
  const std::string mark = "!!S/!r9Q!5\"XRo*Rv:-C!C$oXTQ~!&\"HP0F=\"9!\"!!!!!!!!!!!!!!!!!!!!!!!!!!!!!-:8p\r\n";
  const std::string body = "%O>iM-DM-^TM-%{M-^SM-NM-@2M-dM-^FM-DM-3/M-$P\\M-^LM-^UFRM-bM-r2M-OM-AM-0M-fM\r\n";
  uint64_t written = 0;
  int text = 0;
  for (uint64_t n = 0; written < kLogBytes; ++n) {
    std::string chunk = lines[n % 4];
    if (n % 5000 == 4999) {
      chunk = "<<< F" + std::to_string(text++) + ".LZH for MS-DOS ( use shift_jis ish ) [ 40 lines ] >>>\r\n" +
              mark + mark + mark;
      for (int i = 0; i < 36; ++i) chunk += body;
    }
    out << chunk;
    written += chunk.size();
  }
  return written;
}

void write_big_file(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  std::string block(1 << 20, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 7) & 0xFF);
  for (uint64_t done = 0; done < kBigFileBytes; done += block.size()) out.write(block.data(), block.size());
}

int run_shell(const std::string& command) { return std::system(command.c_str()); }

void bench_scan(dos::DosServices& services, const fs::path& dir) {
  fs::path log = dir / "CONF.LOG";
  uint64_t bytes = write_log(log);
  std::string dos_log = services.dos_path(log.string()).value_or(log.string());
  frontend::RunState run(services);
  run.settings.zuvdir = services.dos_path(dir.string()).value_or("");
  double scan = seconds_of([&] { frontend::scan_inputs(run, {"ZUV-ISH.EXE", dos_log}); });
  // Not into /dev/null: GNU grep stops at the first match when it sees that.
  std::string count_file = (dir / "GREP.OUT").string();
  double grep = seconds_of([&] {
    run_shell("LC_ALL=C grep -c '<<< ' '" + log.string() + "' > '" + count_file + "'");
  });
  std::printf("scan_inputs  %8.1f MB/s  (%zu texts filed)\n", mb_per_s(bytes, scan),
              run.lists.restore_list.size());
  std::printf("grep -c      %8.1f MB/s\n", mb_per_s(bytes, grep));
  std::printf("scan / grep speed: %.2f  (aim: at least 0.5)\n", grep / scan);
  fs::remove(log);
}

void bench_hdrcut(dos::DosServices& services, const fs::path& dir) {
  fs::path big = dir / "BIG.BIN";
  write_big_file(big);
  std::string dos_big = services.dos_path(big.string()).value_or(big.string());
  hdrcut::HdrcutRun run(services);
  int status = 0;
  double cut = seconds_of([&] { status = hdrcut::run_hdrcut(run, {"HDRCUT.EXE", dos_big}); });
  fs::remove(big);
  fs::path backup = dir / "BIG.000";
  double tail = seconds_of([&] {
    run_shell("tail -c +129 '" + backup.string() + "' > '" + (dir / "TAIL.OUT").string() + "'");
  });
  std::printf("hdrcut       %8.1f MB/s  (status %d)\n", mb_per_s(kBigFileBytes, cut), status);
  std::printf("tail -c +129 %8.1f MB/s\n", mb_per_s(kBigFileBytes, tail));
  std::printf("hdrcut / tail time: %.2f  (aim: at most 1.2)\n", cut / tail);
}

}  // namespace

int main() {
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path dir = fs::temp_directory_path() / ("restore_bench_" + std::to_string(stamp));
  fs::create_directories(dir);
  std::unique_ptr<dos::DosServices> services = dos::make_host_dos();
  bench_scan(*services, dir);
  bench_hdrcut(*services, dir);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return 0;
}
