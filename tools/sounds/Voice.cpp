/*
 * Builds a line of syllables from choices drawn out of one Noise seeded by the name. Rendering a
 * consonant draws from that same stream, so adding, removing or moving a draw changes everything
 * after it. Each vowel is a saw tone sent through two band-pass filters and added at a running
 * time, and the finished line is normalized once.
 */
#include "tools/sounds/Voice.h"

#include <array>
#include <cmath>

namespace tools::sounds {

namespace {

struct Vowel {
    double f1;
    double f2;
};
constexpr std::array<Vowel, 5> kVowels
    = { { { 800, 1200 }, { 500, 1900 }, { 300, 2300 }, { 500, 900 }, { 350, 700 } } };

constexpr std::array<std::string_view, 16> kExcited = { "tnt", "grb", "spe", "str", "zap", "bom", "gre", "brk", "bld",
    "cca", "oil", "glu", "che", "por", "ifw", "win" };
constexpr std::array<std::string_view, 6> kLow = { "ouc", "fal", "ifl", "los", "pow", "tie" };

template <std::size_t N> bool In(const std::array<std::string_view, N>& set, std::string_view word)
{
    for (std::string_view w : set) {
        if (w == word)
            return true;
    }
    return false;
}

} // namespace

Wave Speak(char speaker, std::string_view category, std::string_view name)
{
    Noise noise = Noise::FromName(name);
    double pitch = 190.0, formantScale = 1.0, pace = 1.0;
    if (speaker == 'Z') {
        pitch = 260.0;
        formantScale = 1.15;
        pace = 0.8;
    } else if (speaker == 'K') {
        pitch = 125.0;
        formantScale = 0.9;
        pace = 1.2;
    }
    double slope = 0.0; // change of pitch over the line, as a fraction
    int syllables = 1 + static_cast<int>(noise.Below(3));
    if (In(kExcited, category)) {
        slope = 0.35;
        pitch *= 1.1;
        syllables += 1;
    } else if (In(kLow, category)) {
        slope = -0.4;
    }
    // Below(11) gives 0 to 10, so the base pitch varies from 0.9 to 1.1 times.
    pitch *= 0.9 + 0.02 * noise.Below(11);

    Wave line;
    double at = 0.0;
    for (int s = 0; s < syllables; ++s) {
        // Runs from 0 to 1 over the line: a slope of 0.35 moves the pitch factor from 0.825 to
        // 1.175. A single syllable sits at 0.5, where the factor is 1.
        const double t = syllables > 1 ? static_cast<double>(s) / (syllables - 1) : 0.5;
        const double p0 = pitch * (1.0 + slope * (t - 0.5)) * (0.92 + 0.04 * noise.Below(5));
        const double ms = pace * (90.0 + 12.0 * noise.Below(10));
        if (noise.Below(2) == 0) { // a consonant before the vowel
            Tone hiss { Shape::Noise, 6000, 6000, 25, 0.35, 2, 10 };
            AddAt(line, HighPass(Render(hiss, noise), 2500), at);
            // Less than the hiss's 25 ms, so the vowel starts under its last 5 ms.
            at += 20;
        }
        Tone buzz { Shape::Saw, p0, p0 * (1.0 + slope * 0.3), ms, 1.0, 12, 40, 5.5, 0.02 };
        const Wave source = Render(buzz, noise);
        const Vowel v = kVowels[noise.Below(kVowels.size())];
        const Wave vowel
            = Mix({ BandPass(source, v.f1 * formantScale, 120), BandPass(source, v.f2 * formantScale, 160) });
        AddAt(line, vowel, at);
        // The pause is 15 to 35 ms before scaling by pace.
        at += ms + pace * (15.0 + 5.0 * noise.Below(5));
    }
    return Normalize(line, 0.75);
}

} // namespace tools::sounds
