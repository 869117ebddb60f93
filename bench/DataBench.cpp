// The data paths a frame may hit: the configuration load at start-up, one save flush of a grown record,
// and one message on the game's bus with a screen's worth of listeners.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "framework/core/IEventListener.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/services/KVSdkMiddleware.h"
#include "sdk/core/NativeBridge.h"

namespace {

// Swaps in a log sink that drops every message, so log output does not mix with the timings.
// Nothing here restores the old sink.
void quiet() {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
}

// A file that cannot be opened gives an empty string, which BM_ConfigLoad takes as a missing
// source.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void BM_ConfigLoad(benchmark::State& state) {
    quiet();
    std::string text = readAll(CfgLoader::sourceAssetPath());
    if (text.empty()) {
        state.SkipWithError("configuration source not found");
        return;
    }
    for (auto _ : state) {
        // The reset is timed with the load, so that each pass starts from the reset state and not
        // from the previous pass's tables.
        CfgLoader::reset();
        if (!CfgLoader::loadFromText(text)) state.SkipWithError("configuration did not load");
    }
    CfgLoader::reset();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConfigLoad)->Unit(benchmark::kMillisecond);

// A record of state.range(0) keys written to the data folder through the in-process backend.
void BM_SaveFlush(benchmark::State& state) {
    quiet();
    // The process id keeps two benches running at once out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("bench_save_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::DataFolder::setRoot(dir.string());
    KVSdkMiddleware::reset();
    KVSdkMiddleware::setBridge(std::make_unique<KVSDK::NativeBridge>());
    FileRecord::reset();
    FileRecord::resetRecord();
    // Each value is 32 copies of one letter, cycling through the alphabet: key0 and key26 both
    // hold 'a'. At 2000 keys that is 64,000 bytes of values.
    for (int i = 0; i < state.range(0); ++i)
        FileRecord::setData("key" + std::to_string(i), std::string(32, static_cast<char>('a' + i % 26)));
    int n = 0;
    for (auto _ : state) {
        // The rising counter gives key0 a new value on every pass, while the record stays at its
        // starting number of keys.
        FileRecord::setData("key0", std::to_string(++n));
        FileRecord::flush();
    }
    FileRecord::reset();
    KVSdkMiddleware::reset();
    engine::DataFolder::setRoot("");
    // Deleted last, once the data root no longer points at it.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFlush)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

struct Listener : IEventListener {
    long long hits = 0;
    bool isListenerValid() override { return true; }
};

// One message to state.range(0) listeners of it, among 200 listeners of other messages.
void BM_BusDispatch(benchmark::State& state) {
    quiet();
    std::vector<std::unique_ptr<Listener>> listeners;
    // With 50 hits, indices 0 to 49 take the measured message and 50 to 249 spread over 20 other
    // ids, ten listeners each.
    for (int i = 0; i < state.range(0) + 200; ++i) {
        auto l = std::make_unique<Listener>();
        // The object stays at this address when its unique_ptr moves into the vector or the vector
        // grows, so the pointer held by the handler remains good.
        Listener* raw = l.get();
        std::string id = i < state.range(0) ? "bench.hit" : "bench.other" + std::to_string(i % 20);
        KVEventDispatcher::RegisterEvent(id, raw, [raw](const std::any&) { ++raw->hits; });
        listeners.push_back(std::move(l));
    }
    for (auto _ : state) KVEventDispatcher::DispatchEventImm("bench.hit", std::any(42));
    // Must come before the vector is destroyed, since the handlers hold raw pointers into it.
    for (auto& l : listeners) KVEventDispatcher::RemoveEvent(l.get());
    // The first listener is always on the measured message, as both arguments are at least 1, so
    // it must count one hit per iteration.
    if (listeners.front()->hits != static_cast<long long>(state.iterations()))
        state.SkipWithError("lost messages");
}
BENCHMARK(BM_BusDispatch)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
