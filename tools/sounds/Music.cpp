/*
 * Turns a song's tempo, key and chord degrees into a wave that can loop. Compose places its tones
 * on a grid of sixteenth steps, and the rounded step length from StepFrames sets the total length,
 * the start positions and the pitched parts' durations alike. One noise source, seeded by the
 * song, chooses the melody and is also passed to the renders, so moving, adding or dropping a call
 * can change the notes that follow.
 */
#include "tools/sounds/Music.h"

#include <cmath>

namespace tools::sounds {

namespace {

constexpr std::array<int, 7> kMajor = { 0, 2, 4, 5, 7, 9, 11 };
constexpr std::array<int, 7> kMinor = { 0, 2, 3, 5, 7, 8, 10 };
constexpr int kStepsPerBar = 16;

// Rounded once and then multiplied, so the bars stay aligned: at 22050 Hz and 120 bpm a step is
// 2756.25 frames and becomes 2756.
std::size_t StepFrames(const Song& song)
{
    return static_cast<std::size_t>(std::lround(kRate * 60.0 / song.bpm / 4.0));
}

double Hz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The MIDI note of scale degree `degree` (any integer; 7 is the octave).
int Note(const Song& song, int degree)
{
    const auto& scale = song.minor ? kMinor : kMajor;
    // Rounds down for negative degrees too, which keeps the index within 0 to 6: degree -1 gives
    // octave -1 and entry 6, in major the semitone below the root.
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return song.rootMidi + 12 * octave + scale[static_cast<std::size_t>(degree - 7 * octave)];
}

double StepMs(const Song& song, double steps)
{
    return static_cast<double>(StepFrames(song)) * steps * 1000.0 / kRate;
}

} // namespace

std::size_t SongFrames(const Song& song)
{
    return StepFrames(song) * kStepsPerBar * static_cast<std::size_t>(song.bars);
}

Wave Compose(const Song& song)
{
    Noise noise(song.seed);
    Wave out(SongFrames(song), 0.0f);
    const std::size_t step = StepFrames(song);
    int melody = 7 + song.chords[0];
    for (int bar = 0; bar < song.bars; ++bar) {
        // The progression repeats after four bars, so an eight-bar song plays it twice.
        const int chord = song.chords[static_cast<std::size_t>(bar % 4)];
        const bool last = bar == song.bars - 1;
        const std::size_t barStart = static_cast<std::size_t>(bar) * kStepsPerBar * step;
        const auto place = [&](const Tone& tone, int atStep) {
            AddAtFrame(out, Render(tone, noise), barStart + static_cast<std::size_t>(atStep) * step);
        };
        // Bass: root, root, fifth, root, a quarter note each.
        const int bassDegrees[] = { chord, chord, chord + 4, chord };
        for (int beat = 0; beat < 4; ++beat) {
            const double f = Hz(Note(song, bassDegrees[beat]) - 24);
            place(Tone { Shape::Triangle, f, f, StepMs(song, 3.95), 0.55, 5, 40 }, beat * 4);
        }
        // Arpeggio of the chord in sixteenths.
        const int arpDegrees[] = { chord, chord + 2, chord + 4, chord + 7 };
        for (int s = 0; s < kStepsPerBar; ++s) {
            const double f = Hz(Note(song, arpDegrees[s % 4]) + 12);
            place(Tone { song.arp, f, f, StepMs(song, 1.0), 0.16, 3, 15 }, s);
        }
        // Melody in eighths: a walk that lands on chord tones on the beats; the last bar ends
        // on the tonic.
        for (int e = 0; e < 8; ++e) {
            if (last && e >= 4) {
                if (e == 4) {
                    // One tonic, an octave above rootMidi, starts at step 8 and fills the last 8
                    // steps; the remaining eighths are skipped.
                    const double f = Hz(Note(song, 7));
                    place(Tone { song.lead, f, f, StepMs(song, 8.0), 0.3, 5, 120, 5.0, 0.004 }, 8);
                }
                continue;
            }
            if (e % 2 == 1 && noise.Below(4) == 0)
                continue; // a rest off the beat
            if (e % 2 == 0) {
                const int tones[] = { chord + 7, chord + 9, chord + 11 };
                melody = tones[noise.Below(3)];
            } else {
                // Moves at most one scale degree from the chord tone chosen on the beat just
                // before.
                melody += static_cast<int>(noise.Below(3)) - 1;
            }
            const double f = Hz(Note(song, melody));
            place(Tone { song.lead, f, f, StepMs(song, 2.0), 0.3, 5, 40, 5.0, 0.004 }, e * 2);
        }
        if (!song.drums)
            continue;
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0)
                place(Tone { Shape::Sine, 120, 45, 110, 0.8, 1, 60 }, beat * 4);
            else
                AddAtFrame(out, BandPass(Render(Tone { Shape::Noise, 9000, 9000, 90, 1.2, 1, 70 }, noise), 1800, 1500),
                    barStart + static_cast<std::size_t>(beat * 4) * step);
            // The hat falls two steps after each beat, halfway to the next.
            AddAtFrame(out, HighPass(Render(Tone { Shape::Noise, 11000, 11000, 25, 0.25, 1, 20 }, noise), 5000),
                barStart + static_cast<std::size_t>(beat * 4 + 2) * step);
        }
    }
    out.resize(SongFrames(song)); // nothing rings past the loop point
    return Normalize(out, 0.8);
}

} // namespace tools::sounds
