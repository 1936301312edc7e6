// The save data as the game uses it, through the state classes: a lock read and update (two key
// derivations each), the lock store's first load (which deciphers every stored lock once to
// check it), and the named-value store's save (encode + atomic write with fsync) and first load
// of 50 records. Files go to a temporary data folder; its disk sets the write figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "state/LockPass.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"

namespace {

using namespace inward;

class BenchFolder {
public:
  BenchFolder() {
    path = std::filesystem::temp_directory_path() / ("inward-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    Files::SetPersistentDataPath(path.string());
    Debug::SetEchoToStderr(false);
    Mezcla_Storing::ResetForTesting();
    Saving_StoringFile::ResetForTesting();
  }
  ~BenchFolder() {
    Mezcla_Storing::ResetForTesting();
    Saving_StoringFile::ResetForTesting();
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path;
};

void BM_MzcReceiveInt(benchmark::State& state) {
  MezclaPtr lock = Mzc::GenerateLock("123456", LockPass::Of("m1HighScoreSt"));
  for (auto _ : state) {
    std::string value = Mzc::ReceiveInt(lock);
    benchmark::DoNotOptimize(value.data());
  }
}
BENCHMARK(BM_MzcReceiveInt)->Unit(benchmark::kMicrosecond);

void BM_MzcOperationPlusInt(benchmark::State& state) {
  MezclaPtr lock = Mzc::GenerateLock("0", LockPass::Of("totalScoreModeTime"));
  for (auto _ : state) benchmark::DoNotOptimize(Mzc::OperationPlusInt(lock, "25").get());
}
BENCHMARK(BM_MzcOperationPlusInt)->Unit(benchmark::kMicrosecond);

// The 15 stored locks (13 of the world state, 2 currencies), as the first scene start loads them.
void BM_LockStoreFirstLoad(benchmark::State& state) {
  BenchFolder folder;
  for (std::size_t i = 1; i < LockPass::names.size(); ++i) {
    Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", LockPass::Of(LockPass::names[i])));
  }
  Mezcla_Storing::Saving(Mezcla_Storing::Stored().items[0]);
  const std::string first = LockPass::Of(LockPass::names[1]);
  for (auto _ : state) {
    Mezcla_Storing::ResetForTesting();
    benchmark::DoNotOptimize(Mezcla_Storing::GenerateAndLoad(Mzc::GenerateLock("0", first)).get());
  }
  state.counters["locks"] = static_cast<double>(Mezcla_Storing::Stored().items.size());
}
BENCHMARK(BM_LockStoreFirstLoad)->Unit(benchmark::kMillisecond);

void FillNamedValues() {
  for (int i = 0; i < 50; ++i) {
    auto f = std::make_shared<Storing_File>();
    if (i % 3 == 0) f->part.int_value = i * 37;
    else if (i % 3 == 1) f->part.bool_value = true;
    else f->part.array_bool_value = std::vector<bool>(12, true);
    Saving_StoringFile::GenerateAndLoad(f, "namedValue" + std::to_string(i));
  }
}

void BM_NamedValueStoreSaving(benchmark::State& state) {
  BenchFolder folder;
  FillNamedValues();
  Storing_FilePtr moves = Saving_StoringFile::Stored().items[0];
  for (auto _ : state) {
    ++moves->part.int_value;
    benchmark::DoNotOptimize(Saving_StoringFile::Saving(moves));
  }
}
BENCHMARK(BM_NamedValueStoreSaving)->Unit(benchmark::kMicrosecond);

void BM_NamedValueStoreFirstLoad(benchmark::State& state) {
  BenchFolder folder;
  FillNamedValues();
  Saving_StoringFile::Saving(Saving_StoringFile::Stored().items[0]);
  for (auto _ : state) {
    Saving_StoringFile::ResetForTesting();
    benchmark::DoNotOptimize(Saving_StoringFile::GenerateAndLoad(nullptr, "namedValue0").get());
  }
  state.counters["records"] = static_cast<double>(Saving_StoringFile::Stored().items.size());
}
BENCHMARK(BM_NamedValueStoreFirstLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
