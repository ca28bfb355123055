// The PPD dump of a database with many features and constraints: naming each
// constraint must not walk the feature list, so the time grows with the
// number of entries, not with entries times features. Target: 60,000
// constraints over 8,000 features dumped in well under a second.
//
//   ppd_dump_bench [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "ppd/PpdCompiler.h"
#include "ppd/PpdDump.h"
#include "ppd/PpdImage.h"

namespace {

// A file with `features` PickOne features of two options and `constraints`
// constraints spread over them.
std::string ManyConstraints(int features, int constraints) {
  std::string text = "*PPD-Adobe: \"4.3\"\n";
  for (int f = 0; f < features; ++f) {
    std::string k = "F";
    k += std::to_string(f);
    text.append("*OpenUI *").append(k).append(": PickOne\n*").append(k).append(" a/a: \"\"\n*");
    text.append(k).append(" b/b: \"\"\n*CloseUI: *").append(k).append("\n");
  }
  for (int c = 0; c < constraints; ++c) {
    text.append("*UIConstraints: *F").append(std::to_string(c * 13 % features)).append(" a *F");
    text.append(std::to_string((c * 7 + 1) % features)).append(" b\n");
  }
  return text;
}

void DumpManyConstraints(benchmark::State& state) {
  const std::string text = ManyConstraints(static_cast<int>(state.range(0)), 60000);
  ppd::PpdCompileReport report;
  auto model = ppd::PpdCompiler::CompileBytes("bench.ppd", reinterpret_cast<const unsigned char*>(text.data()),
                                               text.size(), &report);
  ppd::PpdDatabase* db = ppd::PpdCompiler::Finalise(std::move(model), &report);
  if (!db) {
    state.SkipWithError("the generated file does not compile");
    return;
  }
  db->isImage = 1;
  ppd::PpdImage::Relocate(db);
  for (auto _ : state) benchmark::DoNotOptimize(ppd::DumpDatabase(*db));
  ppd::PpdImage::Free(db);
}
BENCHMARK(DumpManyConstraints)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
