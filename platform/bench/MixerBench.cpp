// How long the audio thread spends mixing one callback's worth of frames with many voices playing,
// resampled from half the device rate.
#include "platform/sound/Mixer.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

void MixManyVoices(benchmark::State& state)
{
    platform::Mixer mixer;
    mixer.SetFormat(platform::PcmFormat::Make(22050, 1, 16));
    auto data = std::make_shared<platform::SampleData>();
    data->format = platform::PcmFormat::Make(11025, 1, 16);
    data->bytes.assign(22050, 0x11);
    std::vector<platform::MixerVoice> voices(static_cast<std::size_t>(state.range(0)));
    for (platform::MixerVoice& voice : voices) {
        voice.data = data;
        voice.playing = true;
        voice.looping = true;
        voice.gain = 0.5f;
        mixer.Add(&voice);
    }
    std::vector<std::int16_t> out(512);
    for (auto _ : state) {
        mixer.Mix(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(MixManyVoices)->Arg(1)->Arg(8)->Arg(32);

} // namespace
