/*
 * Renders catalogue entries with noise seeded from their file names and measures the samples, then
 * does the same for a song composed directly. Sample limits are mostly taken relative to the
 * wave's peak, so they hold at whatever volume a sound was made.
 */
#include "tools/sounds/SoundCatalog.h"

#include "platform/text/AsciiCase.h"
#include "tools/sounds/Music.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using tools::sounds::Catalog;
using tools::sounds::Noise;
using tools::sounds::Wave;

float Peak(const Wave& wave)
{
    float peak = 0.0f;
    for (float s : wave)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// Accepts DOS 8.3 names: SpeedPUp.wav just fits, with eight characters before the dot and three
// after. The lambda takes unsigned char because isalnum is undefined for negative values.
bool IsShortName(const std::string& file)
{
    const auto dot = file.find('.');
    return dot != std::string::npos && dot >= 1 && dot <= 8 && file.size() - dot - 1 <= 3
        && std::all_of(
            file.begin(), file.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; });
}

TEST(SoundCatalog, EveryFileHasAShortUniqueNameAndADistinctAudibleSound)
{
    std::set<std::string> names;
    std::map<std::size_t, std::string> fingerprints;
    for (const auto& entry : Catalog()) {
        SCOPED_TRACE(entry.file);
        EXPECT_TRUE(IsShortName(entry.file));
        // Lower-casing makes names that differ only in case count as duplicates.
        EXPECT_TRUE(names.insert(platform::ToLowerAscii(entry.file)).second) << "listed twice";
        Noise noise = Noise::FromName(entry.file);
        const Wave wave = entry.make(noise);
        ASSERT_GT(wave.size(), 400u); // at least about 20 ms
        const float peak = Peak(wave);
        // Must stop the test here, because the checks below divide by the peak.
        ASSERT_GT(peak, 0.0f);
        double energy = 0.0;
        for (float s : wave)
            energy += double { s } * s;
        // Compares the RMS level with the peak: a lone spike among 401 samples gives just under
        // 0.05.
        EXPECT_GT(std::sqrt(energy / wave.size()) / peak, 0.05) << "not much more than a click";
        // Mixes the length with every 97th sample in thousandths of the peak, so the same sound at
        // another volume still matches.
        std::size_t fingerprint = wave.size();
        for (std::size_t i = 0; i < wave.size(); i += 97)
            fingerprint = fingerprint * 31 + static_cast<std::size_t>(std::lround(wave[i] / peak * 1000.0));
        const auto [it, added] = fingerprints.emplace(fingerprint, entry.file);
        EXPECT_TRUE(added) << "sounds the same as " << it->second;
    }
}

TEST(SoundCatalog, MusicLoopsWithoutASeamAndFitsTheStreamRing)
{
    const std::set<std::string> music = { "IntrfMus.wav", "mustest1.wav", "SpeedPUp.wav", "MzMus1.wav", "MzMus2.wav",
        "MzMus3.wav", "MzMus4.wav", "TGO_Fly.wav" };
    // Counted so that a track absent from the catalogue fails the test instead of being skipped
    // unnoticed.
    std::size_t found = 0;
    for (const auto& entry : Catalog()) {
        if (!music.contains(entry.file))
            continue;
        SCOPED_TRACE(entry.file);
        ++found;
        Noise noise = Noise::FromName(entry.file);
        const Wave wave = entry.make(noise);
        const float peak = Peak(wave);
        // Two bytes per sample: the limit is 524288 samples, about 23.8 seconds at 22050 Hz.
        EXPECT_LE(wave.size() * 2, 1048576u); // a stream's ring holds the whole track
        if (entry.file != "TGO_Fly.wav") { // a track switch writes up to 256 KB into the ring at once
            EXPECT_GE(wave.size() * 2, 262144u);
        }
        // When the track loops, the last sample is followed by the first, so a large step between
        // them would click.
        EXPECT_LT(std::fabs(wave.back() - wave.front()), 0.05f * peak);
        EXPECT_LT(std::fabs(wave.back()), 0.05f * peak);
    }
    EXPECT_EQ(found, music.size());
}

TEST(Music, APassIsAWholeNumberOfStepsAndTheLastBarEndsInSilence)
{
    tools::sounds::Song song;
    song.bpm = 150;
    const Wave wave = tools::sounds::Compose(song);
    EXPECT_EQ(wave.size(), tools::sounds::SongFrames(song));
    EXPECT_EQ(wave.size() % 64, 0u); // 4 bars of 16 equal steps
    // The last few milliseconds are the release of the final notes: nothing loud is cut off.
    const float peak = Peak(wave);
    for (std::size_t i = wave.size() - 40; i < wave.size(); ++i)
        EXPECT_LT(std::fabs(wave[i]), 0.1f * peak);
}

} // namespace
