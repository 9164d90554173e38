// lumo_music: plays the gem puzzle's music headless on a clock that moves in steps of 10 ms, and
// records what the sound device mixes, for end-to-end tests.
//
//   lumo_music --record OUT.wav --seconds S [--motif K@SECONDS]... [--restart SECONDS]
//              [--soundfont PATH] [--fail-at STEP]
//
// "Lumo.sgp" is read from the current folder, as the program does. A motif request or a restart
// (the music stopped and started again) happens when the clock reaches its time. Each request is
// printed with the output frame at which it was made. Message boxes go to standard error; the
// exit status is 1 when the music could not start.

#include "platform/clock/Clock.h"
#include "platform/msgbox/headless/HeadlessMessageBox.h"
#include "platform/sound/MixerSoundDevice.h"
#include "platform/sound/headless/HeadlessSoundOutput.h"
#include "puzzle/music/MusicEngine.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t kStepMs = 10;

struct Options {
    std::string record;
    double seconds = 0;
    std::multimap<std::uint32_t, int> motifs; // clock time in ms -> motif number
    std::optional<std::uint32_t> restartMs;
    std::string soundFont = puzzle::DefaultSoundFont();
    std::optional<puzzle::MusicStep> failAt;
};

std::uint32_t Milliseconds(const std::string& seconds)
{
    return static_cast<std::uint32_t>(std::strtod(seconds.c_str(), nullptr) * 1000.0 + 0.5);
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--record") {
            options.record = value;
        } else if (flag == "--seconds") {
            options.seconds = std::strtod(value.c_str(), nullptr);
        } else if (flag == "--motif") {
            const auto at = value.find('@');
            if (at == std::string::npos)
                return false;
            options.motifs.emplace(Milliseconds(value.substr(at + 1)), std::atoi(value.substr(0, at).c_str()));
        } else if (flag == "--restart") {
            options.restartMs = Milliseconds(value);
        } else if (flag == "--soundfont") {
            options.soundFont = value;
        } else if (flag == "--fail-at") {
            const int step = std::atoi(value.c_str());
            if (step < 0 || step > static_cast<int>(puzzle::MusicStep::GetStyle))
                return false;
            options.failAt = static_cast<puzzle::MusicStep>(step);
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !options.record.empty() && options.seconds > 0 && options.seconds < 3600;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: lumo_music --record OUT.wav --seconds S [--motif K@SECONDS]... "
            "[--restart SECONDS] [--soundfont PATH] [--fail-at STEP]\n");
        return 2;
    }
    platform::ManualClock clock;
    auto output = std::make_unique<platform::headless::HeadlessSoundOutput>(clock, options.record);
    const platform::headless::HeadlessSoundOutput& recording = *output;
    platform::MixerSoundDevice sound(std::move(output));
    platform::headless::HeadlessMessageBox messages("");
    puzzle::MusicEngine music(sound, messages, { options.soundFont, options.failAt });

    // A recording that cannot be written has already said so; the run would prove nothing.
    if (music.StartMusic() != puzzle::MusicEngine::kOk || recording.RecordingFailed())
        return 1;
    std::printf("start 0\n");
    for (std::size_t i = 0; i < puzzle::MusicEngine::kMotifSlots && !music.MotifNames()[i].empty(); ++i)
        std::printf("motif-name %zu %s\n", i, music.MotifNames()[i].c_str());

    const auto endMs = static_cast<std::uint32_t>(options.seconds * 1000.0);
    const auto frameAt
        = [](std::uint32_t ms) { return static_cast<std::uint64_t>(ms) * puzzle::MusicEngine::kSampleRate / 1000; };
    for (std::uint32_t now = 0; now < endMs; now += kStepMs) {
        if (options.restartMs && *options.restartMs == now) {
            music.StopMusic();
            if (music.StartMusic() != puzzle::MusicEngine::kOk)
                return 1;
            std::printf("restart %llu\n", static_cast<unsigned long long>(frameAt(now)));
        }
        const auto [first, last] = options.motifs.equal_range(now);
        for (auto it = first; it != last; ++it) {
            const int result = music.PlayMotifNumber(it->second);
            std::printf("motif %d %llu %s\n", it->second, static_cast<unsigned long long>(frameAt(now)),
                result == puzzle::MusicEngine::kOk ? "ok" : "failed");
        }
        music.Update();
        clock.Advance(kStepMs);
    }
    music.Update();
    music.StopMusic();
    return 0;
}
