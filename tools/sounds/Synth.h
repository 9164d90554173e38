#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

// Building blocks of the generated sounds: tones, sweeps, noise, envelopes and filters on float
// samples at the game's rate.
namespace tools::sounds {

inline constexpr int kRate = 22050;

using Wave = std::vector<float>;

enum class Shape { Sine, Square, Triangle, Saw, Noise };

// A deterministic noise source (the same seed gives the same sound on every machine).
class Noise {
public:
    explicit Noise(std::uint32_t seed)
        : state_(seed | 1u)
    {
    }
    static Noise FromName(std::string_view name);
    float Next(); // -1 to 1
    std::uint32_t Below(std::uint32_t n); // 0 to n-1

private:
    std::uint32_t state_;
};

// One tone: its shape sweeps exponentially from f0 to f1 Hz over its length, shaped by a linear
// attack and release.
struct Tone {
    Shape shape = Shape::Sine;
    double f0 = 440.0;
    double f1 = 440.0;
    double ms = 100.0;
    double gain = 1.0;
    double attackMs = 4.0;
    double releaseMs = 30.0;
    double vibratoHz = 0.0; // pitch wobble, with the depth below as a fraction of the pitch
    double vibratoDepth = 0.0;
};

std::size_t Frames(double ms);
Wave Render(const Tone& tone, Noise& noise);
Wave Silence(double ms);
// Plays the waves one after another.
Wave Concat(std::initializer_list<Wave> parts);
// Adds `part` into `into` from `atMs` (or frame `at`) on, growing it as needed.
void AddAt(Wave& into, const Wave& part, double atMs);
void AddAtFrame(Wave& into, const Wave& part, std::size_t at);
Wave Mix(std::initializer_list<Wave> parts);
// A one-pole low-pass filter whose cut-off sweeps from c0 to c1 Hz.
Wave LowPass(const Wave& in, double c0, double c1);
Wave HighPass(const Wave& in, double cutoff);
// A resonant band-pass (two-pole) at `centre` Hz with the given bandwidth.
Wave BandPass(const Wave& in, double centre, double bandwidth);
// Repeats that fade by `feedback` each time, `taps` of them, `ms` apart.
Wave Echo(const Wave& in, double ms, double feedback, int taps);
// Multiplies by an amplitude that wobbles at `hz` between 1 - depth and 1.
Wave Tremolo(const Wave& in, double hz, double depth);
// Scales so that the loudest sample is `peak` (0 to 1).
Wave Normalize(Wave in, double peak);
// 16-bit samples, rounded and clipped.
std::vector<std::int16_t> ToPcm(const Wave& in);

} // namespace tools::sounds
