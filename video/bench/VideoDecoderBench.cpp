// Decoding speed of a 352 x 240 stream with two B pictures per group, in both arithmetic forms.

#include "video/decoder/CoefficientTables.h"
#include "video/tools/DecodeLoop.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

const std::vector<std::uint8_t>& Stream()
{
    static const std::vector<std::uint8_t> stream = [] {
        std::vector<std::uint8_t> bytes;
        video::ReadWholeFile(std::string(DECODER_FIXTURES) + "/ibbp_352x240.m1v", bytes);
        return bytes;
    }();
    return stream;
}

void DecodeIbbp(benchmark::State& state)
{
    const bool mmx = state.range(0) != 0;
    // Held for the whole run, as with a player open: each decode shares the tables.
    video::CoefficientTables tables;
    tables.Attach(video::ProcessIpcNamespace());
    long pictures = 0;
    for (auto _ : state) {
        const std::uint32_t status
            = video::DecodeStream(Stream(), mmx, [&](const video::DecodedPicture&, int, int) { ++pictures; });
        if (status != 0 || Stream().empty())
            state.SkipWithError("the fixture did not decode");
    }
    state.counters["pictures/s"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(DecodeIbbp)->Arg(1)->ArgName("mmx")->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeIbbp)->Arg(0)->ArgName("mmx")->Unit(benchmark::kMillisecond);
