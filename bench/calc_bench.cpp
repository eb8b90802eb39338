// The core's hot paths: reading typed numbers, writing figures and a whole press of "OK".
//   build/release/bench/calc_bench
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "calc/calculation.h"
#include "calc/numeric.h"

namespace {

// What people type into the boxes, in the Finnish convention and the same with a point.
const std::vector<std::string> kTyped = {"80", "2,5", "0,75", "3,9", "1", "72,35", "12", "0,5"};

std::vector<std::string> WithPoints(std::vector<std::string> texts) {
  for (std::string& text : texts)
    for (char& c : text)
      if (c == ',') c = '.';
  return texts;
}

void BM_TextToNumber(benchmark::State& state) {
  const calc::NumberFormat finnish{","};
  for (auto _ : state)
    for (const std::string& text : kTyped)
      benchmark::DoNotOptimize(calc::TextToNumber(text, finnish));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kTyped.size()));
}
BENCHMARK(BM_TextToNumber);

// The floor: std::from_chars alone on the same numbers, with no grammar, blanks or separator.
void BM_FromChars(benchmark::State& state) {
  const std::vector<std::string> texts = WithPoints(kTyped);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      double value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_FromChars);

void BM_SingleToText(benchmark::State& state) {
  const calc::NumberFormat finnish{","};
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(calc::SingleToText(static_cast<float>(k) / 10.0f, finnish));
    k = (k + 37) % 32768;
  }
}
BENCHMARK(BM_SingleToText);

void BM_RunCalculation(benchmark::State& state) {
  const calc::NumberFormat finnish{","};
  const calc::CalcInputs typical{
      .Valmis = true, .List1 = 1, .Valmiskpl = "2", .Paino = "80", .JAika = "2", .Mies = true};
  for (auto _ : state) benchmark::DoNotOptimize(calc::RunCalculation(typical, 0, finnish));
}
BENCHMARK(BM_RunCalculation);

}  // namespace
