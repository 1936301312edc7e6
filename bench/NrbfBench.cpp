// Encoding and decoding the named-value store, the largest stream the game rewrites in play:
// 50 records of the store's shape (the game's keys, then more of the same), about 3.6 KB. The
// .NET peer's `bench` command times Mono's BinaryFormatter on the same list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/dotnet/PeerFixture.h"
#include "codec/Nrbf.h"

namespace {

using inward::nrbf::NetList;
using inward::peer::Storing_File;

constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Same list as the peer's BenchStore().
NetList<Storing_File> BenchStore() {
  static const char* gameKeys[] = {"strmv", "wrldTknA", "wrldTknB", "wrldTknC", "wrldTknD", "wrldTknW", "wrldTknX",
                                   "wrldTknY", "wrldTknZ", "red_uce", "ReachBlocksTime", "ReachClassicTime",
                                   "ReachBlocksHits", "ReachClassicHits", "levelSkipSaved", "theOnlineWait",
                                   "theAutoWait", "upScoreTime", "upScoreHits", "theVolume", "animated",
                                   "shooter_color", "bullets_color", "colors_storing"};
  NetList<Storing_File> list;
  for (int i = 0; i < 50; ++i) {
    Storing_File f;
    f.codename = i < 24 ? gameKeys[i] : "extraNamedValue" + std::to_string(i);
    if (f.codename == "colors_storing") f.part.array_bool_value = std::vector<bool>(12);
    else if (i % 3 == 0) f.part.int_value = i * 37;
    else if (i % 3 == 1) f.part.bool_value = i % 2 == 0;
    else f.part.float_value = static_cast<float>(i) * 0.5f;
    list.Add(f);
  }
  return list;
}

void BM_NamedValueStoreWrite(benchmark::State& state) {
  const auto store = BenchStore();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = inward::nrbf::Encode(store, kLibrary);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NamedValueStoreWrite)->Unit(benchmark::kMicrosecond);

// The same write through the value graph, as Encode wrote before its shortcut (and still writes
// string roots).
void BM_NamedValueStoreWriteGeneric(benchmark::State& state) {
  const auto store = BenchStore();
  for (auto _ : state) {
    auto out = inward::nrbf::EncodeGeneric(store, kLibrary);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_NamedValueStoreWriteGeneric)->Unit(benchmark::kMicrosecond);

void BM_NamedValueStoreRead(benchmark::State& state) {
  const auto bytes = inward::nrbf::Encode(BenchStore(), kLibrary);
  for (auto _ : state) {
    auto store = inward::nrbf::Decode<NetList<Storing_File>>(bytes);
    benchmark::DoNotOptimize(store->items.data());
  }
}
BENCHMARK(BM_NamedValueStoreRead)->Unit(benchmark::kMicrosecond);

// The same read through the value graph, as Decode reads any stream its shortcut gives way on.
void BM_NamedValueStoreReadGeneric(benchmark::State& state) {
  const auto bytes = inward::nrbf::Encode(BenchStore(), kLibrary);
  for (auto _ : state) {
    auto store = inward::nrbf::DecodeGeneric<NetList<Storing_File>>(bytes);
    benchmark::DoNotOptimize(store->items.data());
  }
}
BENCHMARK(BM_NamedValueStoreReadGeneric)->Unit(benchmark::kMicrosecond);

// The two halves of a generic read: stream to value model, value model to records.
void BM_NamedValueStoreParseOnly(benchmark::State& state) {
  const auto bytes = inward::nrbf::Encode(BenchStore(), kLibrary);
  for (auto _ : state) {
    auto value = inward::nrbf::Read(bytes);
    benchmark::DoNotOptimize(value->GetObject().get());
  }
}
BENCHMARK(BM_NamedValueStoreParseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
