// The network layer's costs on this machine: reading a cross-promotion feed through the bounded
// JSON reader (against a plain parse), a blocking GET through Engine::RunBlocking on loopback, and
// the connectivity check on pages of growing size (it reads their first 80 characters only).
#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/JsonReader.h"
#include "engine/net/JsonView.h"
#include "engine/net/PageStart.h"
#include "engine/store/MemoryStore.h"
#include "support/net/TestHttpServer.h"

#include <benchmark/benchmark.h>

namespace {

// A list feed as the spreadsheet service sends it: six service members, then the sheet's columns.
std::string Feed(int rows) {
    std::string text = R"({"version":"1.0","encoding":"UTF-8","feed":{"entry":[)";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        text += (i ? "," : "") + std::string(R"({"id":{"$t":"https://sheets.example/row)") + n +
                R"("},"updated":{"$t":"2024-01-01T00:00:00.000Z"},"category":[{"scheme":"s","term":"t"}],)" +
                R"("title":{"type":"text","$t":"row)" + n + R"("},"content":{"type":"text","$t":"c"},)" +
                R"("link":[{"rel":"self","type":"application/atom+xml","href":"https://sheets.example/)" + n +
                R"("}],"gsx$picture":{"$t":"https://pictures.example/)" + n +
                R"(.png"},"gsx$package":{"$t":"com.example.game)" + n + R"("},"gsx$ios":{"$t":"10000)" + n +
                R"("},"gsx$enabled":{"$t":"TRUE"}})";
    }
    return text + "]}}";
}

void ReadFeed(benchmark::State& state) {
    const std::string text = Feed(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        auto tree = engine::JsonReader::Parse(text, error);
        const engine::JsonView entries = engine::JsonView(*tree).Member("feed").Member("entry");
        std::size_t cells = 0;
        for (std::size_t i = 0; i < entries.Count(); ++i) {
            cells += entries.At(i).At(7).Member("$t").Text().size();
        }
        benchmark::DoNotOptimize(cells);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ReadFeed)->Arg(20)->Arg(500);

// The same text through nlohmann's parser with no limits: what the limit check costs.
void PlainParse(benchmark::State& state) {
    const std::string text = Feed(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto tree = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(PlainParse)->Arg(20)->Arg(500);

void BlockingGetOnLoopback(benchmark::State& state) {
    parkhaven::testing::TestHttpServer server(
        {{"/probe", 200,
          "<!doctype html><html itemscope itemtype=\"http://schema.org/WebPage\">hello</html>"}});
    engine::MemoryStore store;
    engine::Engine e(store);
    const std::string address = server.Address("/probe");
    for (auto _ : state) {
        auto response = e.GetHttp().Get(address);
        if (response.status != 200) {
            state.SkipWithError("the probe failed");
            break;
        }
    }
}
BENCHMARK(BlockingGetOnLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

void ConnectivityCheckOnLoopback(benchmark::State& state) {
    const std::string marker = "<!doctype html><html itemscope itemtype=\"http://schema.org/WebPage\">";
    parkhaven::testing::TestHttpServer server(
        {{"/probe", 200, marker + std::string(static_cast<std::size_t>(state.range(0)), 'x')}});
    engine::MemoryStore store;
    engine::Engine e(store);
    const std::string address = server.Address("/probe");
    for (auto _ : state) {
        if (engine::PageStart(e.GetHttp(), address).find("schema.org/WebPage") == std::string::npos) {
            state.SkipWithError("the check found no marker");
            break;
        }
    }
}
// A small page, a home page's size, and one past the 1 MiB cap on a whole body.
BENCHMARK(ConnectivityCheckOnLoopback)
    ->Arg(100)
    ->Arg(64 << 10)
    ->Arg(2 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
