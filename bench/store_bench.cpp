// The save store's costs: committing one frame to the save file, a write and a read through the
// mirror, and opening a save. The save lives in the system's temporary folder (set TMPDIR to
// measure another disk).
#include "BenchSave.h"
#include "engine/store/SqliteStore.h"
#include "profile/SavedKeys.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of its own under the temporary folder, removed afterwards.
class BenchFolder {
public:
    BenchFolder()
        : path(fs::temp_directory_path() / ("parkhaven-store-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A save as a game in progress has it: 250 keys, the profile with a 60-digit balance.
void FillSave(engine::KeyValueStore& store) {
    bench::FillPlayerSave(store);
}

// One frame: the profile's eight keys (balances as big-number texts, counters, a float) and the
// level of the item just bought, then the end-of-frame commit.
void BM_CommitFrame(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::SqliteStore::Open(folder.path / "save.db");
    FillSave(*store);
    std::int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        using namespace parkhaven::keys;
        store->SetString(profileScore, "1234567890123456789012345678" + std::to_string(frame));
        store->SetInt(profileQuality, 0);
        store->SetFloat(profileSound, 1.0f);
        store->SetFloat(profileMusic, 0.5f);
        store->SetInt(profileLevel, frame % 90);
        store->SetInt(profileLevelUnlock, frame % 5 + 1);
        store->SetInt(profileDiamonds, 0);
        store->SetInt(profileShowAds, 0);
        store->SetInt(parkhaven::keys::Level(frame % 12 + 1), frame % 50);
        store->Commit();
    }
    if (store->LastCommitFailed()) {
        state.SkipWithError("a commit failed");
    }
}
BENCHMARK(BM_CommitFrame)->Unit(benchmark::kMicrosecond);

// A key written and read back through the mirror, without a commit.
void BM_MirrorWriteRead(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::SqliteStore::Open(folder.path / "save.db");
    FillSave(*store);
    std::int32_t value = 0;
    for (auto _ : state) {
        store->SetInt("42", ++value);
        benchmark::DoNotOptimize(store->GetInt("42"));
    }
}
BENCHMARK(BM_MirrorWriteRead);

// The same with a big-number text, the kind of the balance.
void BM_MirrorWriteReadText(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::SqliteStore::Open(folder.path / "save.db");
    FillSave(*store);
    std::string balance = "123456789012345678901234567890";
    for (auto _ : state) {
        balance.back() = static_cast<char>('0' + (balance.back() - '0' + 1) % 10);
        store->SetString("_score", balance);
        benchmark::DoNotOptimize(store->GetString("_score"));
    }
}
BENCHMARK(BM_MirrorWriteReadText);

// Opening a save of a game in progress: lock, integrity check, loading every key.
void BM_OpenSave(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path / "save.db";
    FillSave(*engine::SqliteStore::Open(file));
    for (auto _ : state) {
        auto store = engine::SqliteStore::Open(file);
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_OpenSave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
