/*
 * Generates sound as float sample buffers and converts it to 16-bit samples. Render makes the raw
 * tones, the filters and effects take a wave and return a new one, Concat, Mix and the AddAt pair
 * assemble them, and Normalize and ToPcm finish the result. The only state carried between calls
 * is the Noise passed to Render, so the order of draws from one Noise decides the sound.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::sounds {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
} // namespace

Noise Noise::FromName(std::string_view name)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (char c : name) {
        // The cast stops bytes above 127 from sign-extending where char is signed, so a name gives
        // the same seed on each platform.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return Noise(hash);
}

float Noise::Next()
{
    // Relies on unsigned wrap-around modulo 2^32. Next and Below advance the same state, so a call
    // to one changes what the other returns later.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<std::int32_t>(state_)) / 2147483648.0f;
}

std::uint32_t Noise::Below(std::uint32_t n)
{
    state_ = state_ * 1664525u + 1013904223u;
    // The low bits of this kind of generator repeat quickly (the lowest simply alternates), so
    // they are dropped before the modulo. n must not be 0.
    return (state_ >> 8) % n;
}

std::size_t Frames(double ms)
{
    // Rounds to the nearest frame: 25 ms is 551.25 frames, so 551. ms must not be negative, as the
    // unsigned result would be huge.
    return static_cast<std::size_t>(std::lround(ms * kRate / 1000.0));
}

Wave Render(const Tone& tone, Noise& noise)
{
    const std::size_t n = Frames(tone.ms);
    Wave out(n);
    // At least one frame each, because both lengths are divisors in the envelope below.
    const std::size_t attack = std::max<std::size_t>(1, Frames(tone.attackMs));
    const std::size_t release = std::max<std::size_t>(1, Frames(tone.releaseMs));
    // The sweep covers equal pitch ratios in equal times: 400 to 1600 Hz passes 800 Hz halfway. f0
    // must not be 0.
    const double ratio = tone.f1 / tone.f0;
    double phase = 0.0;
    float held = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        double f = tone.f0 * std::pow(ratio, t);
        if (tone.vibratoDepth > 0.0)
            f *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * static_cast<double>(i) / kRate);
        // A phase lower than this value means a new period began. At 6000 Hz a period is 3.675
        // frames, so a noise value is held for 3 or 4.
        const double before = phase;
        // Summing the phase frame by frame keeps the waveform continuous while f changes; the
        // shapes below need it within 0 to 1.
        phase += f / kRate;
        phase -= std::floor(phase);
        double v = 0.0;
        switch (tone.shape) {
        case Shape::Sine:
            v = std::sin(kTwoPi * phase);
            break;
        case Shape::Square:
            v = phase < 0.5 ? 0.6 : -0.6;
            break;
        case Shape::Triangle:
            v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
            break;
        case Shape::Saw:
            v = 0.7 * (2.0 * phase - 1.0);
            break;
        case Shape::Noise:
            // Sample-and-hold noise: a new value each period, so the pitch colours the noise.
            if (phase < before || i == 0)
                held = noise.Next();
            v = held;
            break;
        }
        double envelope = 1.0;
        if (i < attack)
            envelope = static_cast<double>(i) / static_cast<double>(attack);
        // The smaller ramp wins where attack and release overlap. A release of 4 frames ends in
        // 3/4, 2/4, 1/4, 0, so the tone stops at zero.
        if (n - i <= release)
            envelope = std::min(envelope, static_cast<double>(n - 1 - i) / static_cast<double>(release));
        out[i] = static_cast<float>(v * envelope * tone.gain);
    }
    return out;
}

Wave Silence(double ms)
{
    return Wave(Frames(ms), 0.0f);
}

Wave Concat(std::initializer_list<Wave> parts)
{
    Wave out;
    for (const Wave& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

void AddAt(Wave& into, const Wave& part, double atMs)
{
    AddAtFrame(into, part, Frames(atMs));
}

void AddAtFrame(Wave& into, const Wave& part, std::size_t at)
{
    // Only ever grows `into`. `part` must be a different wave, since growing would change its size
    // too.
    if (into.size() < at + part.size())
        into.resize(at + part.size(), 0.0f);
    for (std::size_t i = 0; i < part.size(); ++i)
        into[at + i] += part[i];
}

Wave Mix(std::initializer_list<Wave> parts)
{
    Wave out;
    for (const Wave& part : parts)
        AddAt(out, part, 0.0);
    return out;
}

Wave LowPass(const Wave& in, double c0, double c1)
{
    Wave out(in.size());
    float y = 0.0f;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double t = in.size() > 1 ? static_cast<double>(i) / static_cast<double>(in.size() - 1) : 0.0;
        const double cutoff = c0 * std::pow(c1 / c0, t);
        // The share of the gap to the input closed in each frame: a cut-off of 2500 Hz gives about
        // 0.51.
        const auto a = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / kRate));
        y += a * (in[i] - y);
        out[i] = y;
    }
    return out;
}

Wave HighPass(const Wave& in, double cutoff)
{
    const Wave low = LowPass(in, cutoff, cutoff);
    Wave out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = in[i] - low[i];
    return out;
}

Wave BandPass(const Wave& in, double centre, double bandwidth)
{
    // The pole radius: it stays below 1 for a positive bandwidth, so the ringing dies away. 120 Hz
    // gives about 0.983.
    const double r = std::exp(-std::numbers::pi * bandwidth / kRate);
    const double b1 = 2.0 * r * std::cos(kTwoPi * centre / kRate);
    const double b2 = -r * r;
    const double gain = 1.0 - r;
    Wave out(in.size());
    double y1 = 0.0, y2 = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double y = gain * in[i] + b1 * y1 + b2 * y2;
        y2 = y1;
        y1 = y;
        out[i] = static_cast<float>(y);
    }
    return out;
}

Wave Echo(const Wave& in, double ms, double feedback, int taps)
{
    Wave out = in;
    double level = 1.0;
    for (int tap = 1; tap <= taps; ++tap) {
        level *= feedback;
        // Copies the dry input, not `out`, so repeats do not echo each other. A feedback of 0.5
        // gives levels 0.5, 0.25, 0.125.
        Wave copy = in;
        for (float& s : copy)
            s *= static_cast<float>(level);
        AddAt(out, copy, ms * tap);
    }
    return out;
}

Wave Tremolo(const Wave& in, double hz, double depth)
{
    Wave out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double wobble = 0.5 + 0.5 * std::cos(kTwoPi * hz * static_cast<double>(i) / kRate);
        out[i] = static_cast<float>(in[i] * (1.0 - depth * wobble));
    }
    return out;
}

Wave Normalize(Wave in, double peak)
{
    float loudest = 0.0f;
    for (float s : in)
        loudest = std::max(loudest, std::fabs(s));
    // A silent or empty wave is returned unchanged, which avoids dividing by zero.
    if (loudest > 0.0f) {
        const auto scale = static_cast<float>(peak / loudest);
        for (float& s : in)
            s *= scale;
    }
    return in;
}

std::vector<std::int16_t> ToPcm(const Wave& in)
{
    std::vector<std::int16_t> out(in.size());
    // Clamping comes before the narrowing cast, which would otherwise wrap loud samples to the
    // opposite sign.
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(in[i] * 32767.0f), -32768L, 32767L));
    return out;
}

} // namespace tools::sounds
