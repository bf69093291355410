// ISH encoding and decoding speed: 20 MiB in each encoding, reported as
// bytes per second of the original file.
#include <benchmark/benchmark.h>

#include <string>

#include "testing/test_data.h"
#include "ish/decoder.h"
#include "ish/encoder.h"

namespace {

// Shifting 20 left by 20 bits gives 20,971,520 bytes, which still fits a 32-bit unsigned value.
constexpr size_t kSize = 20u << 20;

// Built on the first call and then kept, so both benchmarks work on the same bytes.
const std::string& sample() {
  static const std::string data = test_support::pseudo_random(kSize, 1);
  return data;
}

// Indexes 0 to 2 have their own case; 3, the last one registered below, falls to the default.
const ish::Packing& packing_at(int64_t index) {
  switch (index) {
    case 0: return ish::jis7_packing();
    case 1: return ish::jis8_packing();
    case 2: return ish::shift_jis_packing();
    default: return ish::non_kana_packing();
  }
}

// The options hold only a pointer to p, so p must outlive them.
ish::EncodeOptions options_for(const ish::Packing& p) {
  ish::EncodeOptions o;
  o.packing = &p;
  o.name = "BENCH.LZH";
  o.line_end = "\r\n";
  return o;
}

void BM_Encode(benchmark::State& state) {
  const ish::Packing& p = packing_at(state.range(0));
  state.SetLabel(p.name);
  for (auto _ : state) {
    ish::EncodeResult r = ish::encode(sample(), options_for(p));
    benchmark::DoNotOptimize(r.text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}

void BM_Decode(benchmark::State& state) {
  const ish::Packing& p = packing_at(state.range(0));
  state.SetLabel(p.name);
  // Encoded before the loop, so that the timing covers decoding alone.
  const std::string text = ish::encode(sample(), options_for(p)).text;
  for (auto _ : state) {
    std::vector<ish::RestoredText> back = ish::decode_texts(text);
    // Exactly one text of kSize bytes must come back; its contents are not compared.
    if (back.size() != 1 || back[0].data.size() != kSize) state.SkipWithError("text did not restore");
    benchmark::DoNotOptimize(back.data());
  }
  // Counts restored bytes, not the bytes of the ISH text, so the rate compares directly with that
  // of BM_Encode.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}

BENCHMARK(BM_Encode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
