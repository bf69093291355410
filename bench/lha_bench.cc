// Compression of -lh5- against gzip: our packed size and time for each
// corpus file, printed beside `gzip -9` and `gzip -6` on the same file, then
// the timing loops of Google Benchmark. "-lh5-" is the compressed stream
// alone; "member" is what LHA.EXE stores (the smaller of -lh5- and -lh0-,
// like gzip falling back to stored blocks).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "testing/test_data.h"
#include "tools/lha/archive_reader.h"
#include "tools/lha/lh5_encoder.h"
#include "tools/lha/test_support/packing.h"

namespace {

struct CorpusFile {
  std::string name;
  std::string data;
};

// Unpacks only the first member of the archive, gathering it piece by piece; an archive that lists
// no members gives an empty string.
std::string fixture_member(const char* archive) {
  const std::string whole =
      test_support::testdata_file(std::string("lzh/lha213/") + archive);
  lzh::ArchiveListing listing = lzh::list_archive(whole);
  std::string data;
  if (!listing.members.empty()) {
    lzh::member_data(whole, listing.members[0], [&](std::string_view piece) {
      data += piece;
      return true;
    });
  }
  return data;
}

// The fixed seed makes the generator draw the same words on every run, so packed sizes can be
// compared between runs.
std::string generated_text(size_t size) {
  static constexpr const char* kWords[] = {"conference ", "log ", "posting ", "the ", "of ", "ISH ", "\r\n",
                                           "archive ", "member ", "restored ", "a ", "text "};
  std::mt19937 random(1);
  std::string s;
  while (s.size() < size) s += kWords[random() % std::size(kWords)];
  // The last word may run past the end: with "conference " of 11 bytes added at size - 1, the text
  // is 10 bytes too long before this cut.
  s.resize(size);
  return s;
}

// Keeps the low byte of each 32-bit draw. The seed is fixed here too, so the bytes repeat from run
// to run.
std::string random_data(size_t size) {
  std::mt19937 random(2);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(random());
  return s;
}

// Built once, on the first call, so references into it stay good for the whole process. The
// benchmarks pick entries by position, 0 to 3.
const std::vector<CorpusFile>& corpus() {
  static const std::vector<CorpusFile> files = {
      {"GPL-2", fixture_member("lh5.lzh")},
      {"LONG.TXT", fixture_member("lh5_long.lzh")},
      {"generated text", generated_text(2'000'000)},
      {"random data", random_data(1'000'000)},
  };
  return files;
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Size and time of `gzip -LEVEL` on the file; size 0 when gzip failed.
std::pair<uintmax_t, double> run_gzip(const std::filesystem::path& input, int level) {
  const std::filesystem::path output = input.string() + ".gz";
  // With -c gzip writes to standard output and leaves the input in place, so the same file serves
  // both levels. The quotes keep a folder name with spaces in one piece.
  const std::string command =
      "gzip -" + std::to_string(level) + " -c '" + input.string() + "' > '" + output.string() + "'";
  auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  // Taken before the output is measured and removed, so that this work is not counted.
  const double ms = milliseconds_since(start);
  std::error_code error;
  const uintmax_t size = status == 0 ? std::filesystem::file_size(output, error) : 0;
  std::filesystem::remove(output, error);
  return {error ? 0 : size, ms};
}

// Each corpus file in turn is written under the same name, replacing the one before, and goes
// through both of our packers and both gzip levels to make one row.
void print_comparison() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lha_bench_corpus";
  std::filesystem::create_directories(folder);
  std::printf("%-16s %10s %10s %7s %-6s %10s %7s %10s %7s %10s %7s\n", "file", "size", "-lh5-", "ms", "method", "member", "ms",
              "gzip -9", "ms", "gzip -6", "ms");
  for (const CorpusFile& file : corpus()) {
    auto start = std::chrono::steady_clock::now();
    const size_t packed = lzh::compress_lh5(file.data).size();
    const double ms = milliseconds_since(start);
    start = std::chrono::steady_clock::now();
    const lzh::PackedData member = lzh::pack_smallest(file.data);
    const double member_ms = milliseconds_since(start);
    const std::filesystem::path input = folder / "input";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before gzip opens it. Binary mode keeps the CR LF pairs and random bytes unchanged.
    std::ofstream(input, std::ios::binary).write(file.data.data(), static_cast<std::streamsize>(file.data.size()));
    auto [gzip9, ms9] = run_gzip(input, 9);
    auto [gzip6, ms6] = run_gzip(input, 6);
    std::printf("%-16s %10zu %10zu %7.1f %-6s %10zu %7.1f %10ju %7.1f %10ju %7.1f\n", file.name.c_str(),
                file.data.size(), packed, ms, member.packing->method, member.bytes.size(), member_ms, gzip9, ms9,
                gzip6, ms6);
  }
  std::printf("(gzip times include starting the process)\n\n");
  // With an error code the removal does not throw, so a folder that cannot be deleted does not
  // keep the benchmarks from running.
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

// Declared outside the loop, packed carries the size from the last iteration into the counter
// shown beside the timing.
void BM_CompressLh5(benchmark::State& state) {
  const CorpusFile& file = corpus()[static_cast<size_t>(state.range(0))];
  state.SetLabel(file.name);
  size_t packed = 0;
  for (auto _ : state) {
    std::string bytes = lzh::compress_lh5(file.data);
    packed = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["packed"] = static_cast<double>(packed);
  // Counts the unpacked input, so the rate is bytes read per second, however small the result.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.data.size()));
}
// Both ends are included, giving one run for each of the four corpus entries. The index is not
// checked, so the upper bound must stay below the number of entries.
BENCHMARK(BM_CompressLh5)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_PackSmallest(benchmark::State& state) {
  const CorpusFile& file = corpus()[static_cast<size_t>(state.range(0))];
  state.SetLabel(file.name);
  size_t packed = 0;
  for (auto _ : state) {
    lzh::PackedData member = lzh::pack_smallest(file.data);
    packed = member.bytes.size();
    benchmark::DoNotOptimize(member);
  }
  state.counters["packed"] = static_cast<double>(packed);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.data.size()));
}
// The same range as above, so each file's -lh5- run has a matching member run.
BENCHMARK(BM_PackSmallest)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

// The comparison comes before the flags are read, so it is printed whatever benchmark filter is
// given. It also builds the corpus, which keeps that work out of the timed loops.
int main(int argc, char** argv) {
  print_comparison();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
