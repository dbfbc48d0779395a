#include <benchmark/benchmark.h>

#include <string>

#include "platform/PlatformRegistration.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/DocumentLoader.h"

namespace {

// One chain of objects `levels` deep, as a file holds it.
std::string ChainText(int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 1; i < levels; ++i)
        text += R"({"name": "Level", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i)
        text.append("]}");
    return text;
}

}  // namespace

// Parsing and building a chain of objects up to the nesting limit: the time per level stays
// the same however deep the chain (the place in the document is extended, never copied).
static void BM_NestedDocumentLoad(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::RegisterPlatformTypes();
    const int levels = static_cast<int>(state.range(0));
    const std::string text = ChainText(levels);
    for (auto _ : state) {
        eng::World world;
        eng::DocumentLoader::Build(world, eng::DocumentLoader::ParseText(text, "Deep.json"),
                                   "Deep.json");
        benchmark::DoNotOptimize(world.objects().size());
    }
    state.counters["levels"] = levels;
    state.counters["perLevel"] = benchmark::Counter(
        static_cast<double>(levels),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NestedDocumentLoad)->Arg(16)->Arg(64)->Arg(128);

// The crash input of 17,500 levels: refused in one pass over its text.
static void BM_DeepDocumentRefused(benchmark::State& state) {
    const std::string text = ChainText(17'500);
    for (auto _ : state) {
        try {
            eng::DocumentLoader::ParseText(text, "Deep.json");
            state.SkipWithError("the deep document was accepted");
            break;
        } catch (const eng::DocumentError& e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
}
BENCHMARK(BM_DeepDocumentRefused);
