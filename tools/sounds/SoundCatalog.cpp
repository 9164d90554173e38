/*
 * Builds the table that pairs each file name with a function able to synthesise its wave. Nothing
 * is rendered while the table is built; the caller runs each function later with a noise source
 * made from the file name. The effects are put together from a few small recipes, such as clicks,
 * thuds and arpeggios, which draw on the noise source they are handed. Loops then append the
 * colour tones, voice lines and music, whose functions hold copies of their values because the
 * loop variables are gone by the time they run. Names must differ by more than case, or the caller
 * stops with an error.
 */
#include "tools/sounds/SoundCatalog.h"

#include "tools/sounds/Music.h"
#include "tools/sounds/Voice.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace tools::sounds {

namespace {

// The common case of a tone gliding from f0 to f1; equal values hold the pitch steady. Sounds that
// need a wobble or another onset fill in a Tone themselves.
Wave T(Noise& n, Shape shape, double f0, double f1, double ms, double gain = 1.0, double releaseMs = 30.0)
{
    return Render(Tone { shape, f0, f1, ms, gain, 4, releaseMs }, n);
}

// A short noise burst through a low-pass that closes from c0 to c1 Hz.
Wave Burst(Noise& n, double ms, double c0, double c1, double gain = 1.0)
{
    // The fade takes 80% of the length, so a 60 ms burst has a 48 ms release. With c1 above c0 the
    // filter opens instead, which gives the rising rush in Jump.wav.
    return LowPass(T(n, Shape::Noise, 11000, 11000, ms, gain, ms * 0.8), c0, c1);
}

// A steady pitch whose release is 60% of its length: 30 ms of a 50 ms blip.
Wave Blip(Noise& n, double hz, double ms, Shape shape = Shape::Sine)
{
    return T(n, shape, hz, hz, ms, 0.8, ms * 0.6);
}

Wave Click(Noise& n, double hz)
{
    // The high-passed noise gives the sharp edge and the blip gives the click its pitch, so hz is
    // what tells one click from another. The braces evaluate left to right, so the noise is drawn
    // in the written order.
    return Mix({ HighPass(T(n, Shape::Noise, 11000, 11000, 12, 0.8, 8), 3000), Blip(n, hz, 25) });
}

// Notes start noteMs apart but last 1.4 times as long, so neighbours overlap and the run sounds
// joined. With noteMs 60, 84 ms notes start at 0, 60 and 120 ms, each running 24 ms into the next.
Wave Arpeggio(Noise& n, std::initializer_list<double> notes, double noteMs, Shape shape)
{
    Wave out;
    double at = 0.0;
    for (double hz : notes) {
        AddAt(out, T(n, shape, hz, hz, noteMs * 1.4, 0.7, noteMs * 0.8), at);
        at += noteMs;
    }
    return out;
}

// A body falling on the floor: a low pitch drop with a puff of noise.
Wave Thud(Noise& n, double hz, double ms)
{
    return Mix({ T(n, Shape::Sine, hz, hz * 0.45, ms, 1.0, ms * 0.7), Burst(n, ms * 0.5, 1500, 200, 0.5) });
}

// A long burst whose filter closes from 3000 to 120 Hz, over a sine sinking from 90 to 35 Hz. The
// sine lasts 80% of the time, so the end is noise alone.
Wave Explosion(Noise& n, double ms)
{
    return Mix({ Burst(n, ms, 3000, 120, 1.0), T(n, Shape::Sine, 90, 35, ms * 0.8, 0.9, ms * 0.6) });
}

Wave Glass(Noise& n, double base)
{
    Wave out = HighPass(T(n, Shape::Noise, 11000, 11000, 60, 0.5, 50), 2000);
    for (int i = 0; i < 6; ++i) {
        // Partials spaced by 0.37 of the base are not harmonics, which makes the ring sound like
        // glass, and the random part detunes each by up to 0.2 of the base. For base 2400 the
        // first lies between 2400 and 2880 Hz and the sixth between 6840 and 7320 Hz. The sixth
        // can reach 3.05 times the base, so a base above about 3600 could pass half the 22050 Hz
        // sample rate.
        const double hz = base * (1.0 + 0.37 * i + 0.05 * n.Below(5));
        AddAt(out, T(n, Shape::Sine, hz, hz * 0.98, 160.0 + 40 * i, 0.35, 150.0), 15.0 * i + n.Below(20));
    }
    return out;
}

// A noise scuff with a short pitch drop to 60% of hz beneath it; hz sets how heavy the foot
// sounds.
Wave Footstep(Noise& n, double hz)
{
    return Mix({ Burst(n, 60, 2500, 300, 0.7), T(n, Shape::Sine, hz, hz * 0.6, 50, 0.6, 40) });
}

// A repeating pattern of footsteps, `count` of them `gapMs` apart.
Wave Steps(Noise& n, double hz, int count, double gapMs)
{
    // Every second step is 15% lower, so left and right feet differ: Walk.wav has 200 Hz at 0 ms
    // and 170 Hz at 260 ms. Each step is rendered anew and takes fresh noise.
    Wave out;
    for (int i = 0; i < count; ++i)
        AddAt(out, Footstep(n, hz * (i % 2 == 0 ? 1.0 : 0.85)), gapMs * i);
    return out;
}

// A colour's tone: the eight player colours rise by whole tones from C.
double ColourHz(int colour)
{
    // Semitones of the C major scale, ending on the octave, so colour must be 0 to 7. Colour 4 is
    // 7 semitones up, about 784 Hz.
    static constexpr double kSteps[] = { 0, 2, 4, 5, 7, 9, 11, 12 };
    return 523.25 * std::pow(2.0, kSteps[colour] / 12.0);
}

// The format must hold exactly one int conversion; a result longer than 31 characters is cut off.
std::string Numbered(const char* format, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// The voice line families: category, then the numbers of Zorby's and of Kluft's files.
struct VoiceFamily {
    const char* category;
    // Both ends are included and a range need not start at 1: the "pow" row gives Zpow004.wav to
    // Zpow006.wav and Kpow007.wav to Kpow012.wav.
    int zFirst, zLast, kFirst, kLast;
};
constexpr VoiceFamily kVoiceFamilies[] = {
    { "tnt", 1, 31, 1, 21 },
    { "idl", 1, 19, 1, 20 },
    { "psh", 1, 10, 1, 12 },
    { "fal", 1, 2, 2, 4 },
    { "ouc", 1, 10, 1, 2 },
    { "che", 1, 34, 1, 21 },
    { "grb", 1, 11, 1, 4 },
    { "pow", 4, 6, 7, 12 },
    { "brk", 1, 7, 1, 7 },
    { "bld", 1, 4, 1, 4 },
    { "cca", 1, 6, 1, 4 },
    { "oil", 1, 12, 1, 9 },
    { "spe", 1, 7, 1, 6 },
    { "glu", 1, 11, 1, 8 },
    { "str", 1, 6, 1, 8 },
    { "zap", 1, 6, 1, 2 },
    { "bom", 1, 5, 1, 4 },
    { "gre", 1, 5, 1, 4 },
    { "por", 1, 9, 1, 4 },
    { "ifw", 1, 5, 1, 3 },
    { "ifl", 1, 7, 1, 4 },
    { "tie", 1, 9, 1, 5 },
    { "win", 1, 7, 1, 6 },
    { "los", 1, 4, 1, 6 },
};

void AddVoices(std::vector<CatalogEntry>& out)
{
    for (const VoiceFamily& family : kVoiceFamilies) {
        for (char hero : { 'Z', 'K' }) {
            const int first = hero == 'Z' ? family.zFirst : family.kFirst;
            const int last = hero == 'Z' ? family.zLast : family.kLast;
            for (int number = first; number <= last; ++number) {
                char name[32];
                // The category must have three letters, as a shorter one would be padded with
                // spaces inside the file name.
                std::snprintf(name, sizeof name, "%c%3s%03d.wav", hero, family.category, number);
                const std::string file = name;
                const std::string category = family.category;
                // The strings are captured by value, since the name buffer ends with this pass of
                // the loop. The noise source goes unused: Speak gets only the hero, the category
                // and the file name.
                out.push_back({ file, [hero, category, file](Noise&) { return Speak(hero, category, file); } });
            }
        }
    }
    // Single lines of the menus, spoken by the heroes ('P' is the presenter).
    const char* const menuLines[] = { "Kgui030.wav", "Kgui031.wav", "Kgui032.wav", "Kgui033.wav", "Kgui034.wav",
        "Kgui035.wav", "Kgui036.wav", "KGui013.wav", "Zgui002.wav", "Zgui003.wav", "Zgui006.wav", "Zgui008.wav",
        "Zgui010.wav", "Pgui001.wav", "ps74b021.wav", "ps75b020.wav" };
    for (const char* line : menuLines) {
        const std::string file = line;
        // The two "ps" names do not begin with their speaker's letter, so they are matched first;
        // for the others the first letter is the speaker, as in Kgui030.wav.
        const char speaker = file.starts_with("ps74") ? 'Z' : file.starts_with("ps75") ? 'K' : file[0];
        out.push_back({ file, [speaker, file](Noise&) { return Speak(speaker, "gui", file); } });
    }
}

void AddMusic(std::vector<CatalogEntry>& out)
{
    struct Track {
        const char* file;
        Song song;
    };
    // The values follow the order of Song's fields, so a field added in the middle there would
    // shift them here. Chords are scale degrees: MzMus1.wav has root 57, an A, in minor, so 0, 5,
    // 2, 6 are the chords A minor, F, C and G.
    const Track tracks[] = {
        { "IntrfMus.wav", { 112, 60, false, { 0, 5, 3, 4 }, 4, Shape::Square, Shape::Triangle, true, 11 } },
        { "mustest1.wav", { 96, 65, false, { 0, 3, 4, 0 }, 4, Shape::Triangle, Shape::Sine, false, 12 } },
        { "SpeedPUp.wav", { 168, 62, false, { 0, 4, 5, 4 }, 8, Shape::Square, Shape::Square, true, 13 } },
        { "MzMus1.wav", { 124, 57, true, { 0, 5, 2, 6 }, 4, Shape::Square, Shape::Triangle, true, 14 } },
        { "MzMus2.wav", { 132, 64, true, { 0, 3, 4, 4 }, 4, Shape::Saw, Shape::Triangle, true, 15 } },
        { "MzMus3.wav", { 118, 67, false, { 0, 1, 4, 0 }, 4, Shape::Triangle, Shape::Square, true, 16 } },
        { "MzMus4.wav", { 140, 55, true, { 0, 6, 5, 4 }, 4, Shape::Square, Shape::Saw, true, 17 } },
    };
    for (const Track& track : tracks) {
        // Copied because the track table is local and gone when the function runs. Compose seeds
        // its own noise from the song, so renaming a track leaves its tune as it was.
        const Song song = track.song;
        out.push_back({ track.file, [song](Noise&) { return Compose(song); } });
    }
}

} // namespace

std::vector<CatalogEntry> Catalog()
{
    using S = Shape;
    // The order here only sets the order of writing. Each file's noise comes from its own name, so
    // adding or moving an entry leaves the other sounds alone, while renaming one can change its
    // noise.
    std::vector<CatalogEntry> out = {
        // The menus' sounds.
        { "ps02b020.wav",
            [](Noise& n) {
                return Concat({ T(n, S::Sine, 500, 900, 110), Blip(n, 1200, 60) });
            } },
        { "ps03b020.wav",
            [](Noise& n) {
                return Concat({ T(n, S::Triangle, 600, 1100, 110), Blip(n, 1400, 60) });
            } },
        { "ps03b010.wav", [](Noise& n) { return Blip(n, 700, 45); } },
        { "gos.wav",
            [](Noise& n) {
                // The C major chord, C, E, G and the C above.
                return Arpeggio(n, { 523, 659, 784, 1047 }, 60, S::Square);
            } },
        { "goh.wav", [](Noise& n) { return Blip(n, 880, 55, S::Triangle); } },
        { "backs.wav", [](Noise& n) { return T(n, S::Square, 900, 380, 160, 0.7); } },
        { "backh.wav", [](Noise& n) { return Blip(n, 520, 55, S::Triangle); } },
        { "camon.wav",
            [](Noise& n) {
                return Concat({ Blip(n, 600, 60), Blip(n, 900, 80) });
            } },
        { "camoff.wav",
            [](Noise& n) {
                // The same two pitches as camon.wav in reverse, so on rises and off falls.
                return Concat({ Blip(n, 900, 60), Blip(n, 600, 80) });
            } },
        { "ps29b000.wav", [](Noise& n) { return Click(n, 1500); } },
        { "ps04b010.wav", [](Noise& n) { return Blip(n, 1000, 35); } },
        { "ps04b020.wav",
            [](Noise& n) {
                return Concat({ Click(n, 1800), T(n, S::Sine, 700, 1400, 80) });
            } },
        { "arrow.wav",
            [](Noise& n) {
                return Concat({ Blip(n, 1200, 40, S::Square), Blip(n, 1600, 40, S::Square) });
            } },
        { "arwroll.wav", [](Noise& n) { return Blip(n, 1300, 25, S::Triangle); } },
        { "ps51b001.wav",
            [](Noise& n) {
                return Mix({ Burst(n, 500, 300, 3000, 0.6), T(n, S::Saw, 120, 60, 500, 0.4, 200) });
            } },
        { "arrowup.wav", [](Noise& n) { return T(n, S::Triangle, 800, 1200, 60); } },
        { "arrowdn.wav", [](Noise& n) { return T(n, S::Triangle, 1200, 800, 60); } },
        { "radiobtn.wav",
            [](Noise& n) {
                return Concat({ Blip(n, 900, 40), Blip(n, 1350, 50) });
            } },
        { "mfont.wav", [](Noise& n) { return Click(n, 2000); } },
        { "arrowmv.wav",
            [](Noise& n) {
                return Concat({ Click(n, 1100), Blip(n, 1650, 20) });
            } },
        { "popup.wav", [](Noise& n) { return T(n, S::Sine, 300, 1500, 70, 1.0, 40); } },
        { "go2.wav",
            [](Noise& n) {
                return Arpeggio(n, { 392, 523, 659, 784, 1047, 1319 }, 70, S::Square);
            } },
        { "Hud_go.wav",
            [](Noise& n) {
                // The three notes of a C major chord sound together here, so each has a lower gain
                // than a single tone would.
                return Mix({ T(n, S::Square, 523, 523, 400, 0.5, 250), T(n, S::Square, 659, 659, 400, 0.5, 250),
                    T(n, S::Square, 784, 784, 400, 0.5, 250) });
            } },
        { "playrKH.wav", [](Noise& n) { return Blip(n, 330, 70, S::Square); } },
        { "playrKS.wav",
            [](Noise& n) {
                return Arpeggio(n, { 196, 262, 330 }, 70, S::Square);
            } },
        { "playrZH.wav", [](Noise& n) { return Blip(n, 660, 70, S::Triangle); } },
        { "playrZS.wav",
            [](Noise& n) {
                return Arpeggio(n, { 784, 988, 1175 }, 60, S::Triangle);
            } },

        // Play in a maze: the heroes, walls and tiles.
        { "Push.wav", [](Noise& n) { return Tremolo(Burst(n, 700, 700, 500, 1.0), 14, 0.6); } },
        { "ZrbStepL.wav", [](Noise& n) { return Thud(n, 150, 90); } },
        { "ZrbStepR.wav", [](Noise& n) { return Thud(n, 125, 90); } },
        { "StepL.wav", [](Noise& n) { return Footstep(n, 220); } },
        { "StepR.wav", [](Noise& n) { return Footstep(n, 190); } },
        { "Walk.wav", [](Noise& n) { return Steps(n, 200, 2, 260); } },
        { "Run.wav", [](Noise& n) { return Steps(n, 240, 4, 130); } },
        { "nkjump.wav", [](Noise& n) { return T(n, S::Square, 180, 540, 190, 0.7); } },
        { "nzjump.wav", [](Noise& n) { return T(n, S::Triangle, 300, 950, 160); } },
        { "Jump.wav",
            [](Noise& n) {
                return Mix({ T(n, S::Sine, 250, 700, 220), Burst(n, 220, 800, 4000, 0.4) });
            } },
        { "skid.wav",
            [](Noise& n) {
                // The band-pass keeps only a slice of the noise, so the noise goes in at gain 3.0
                // to stand out over the faint saw.
                return Mix({ BandPass(T(n, S::Noise, 11000, 11000, 420, 3.0, 200), 1500, 600),
                    T(n, S::Saw, 1800, 1200, 420, 0.15, 200) });
            } },
        { "click2.wav", [](Noise& n) { return Click(n, 2400); } },
        { "CamTogl.wav",
            [](Noise& n) {
                // Two ticks: the second starts at 70 ms, 45 ms after the first has ended.
                Wave w = Burst(n, 25, 6000, 2000);
                AddAt(w, Burst(n, 35, 5000, 1500), 70);
                return w;
            } },
        { "Tile.wav",
            [](Noise& n) {
                return Mix({ T(n, S::Sine, 1200, 1250, 80, 0.8, 60), T(n, S::Sine, 1800, 1850, 60, 0.3, 50) });
            } },
        { "pi30b050.wav",
            [](Noise& n) {
                // Five bursts of rubble follow the thud, 35 ms apart, fading from gain 0.8 to
                // 0.32. More than seven would take the gain below zero.
                Wave w = Thud(n, 110, 160);
                for (int i = 0; i < 5; ++i)
                    AddAt(w, Burst(n, 70, 2500, 400, 0.8 - 0.12 * i), 35.0 * i);
                return w;
            } },
        { "pi10b050.wav", [](Noise& n) { return Glass(n, 2400); } },
        { "pi10b051.wav",
            [](Noise& n) {
                Wave w = Glass(n, 3100);
                AddAt(w, T(n, S::Square, 400, 1600, 250, 0.4), 60);
                return w;
            } },
        { "K_DirSwi.wav", [](Noise& n) { return LowPass(T(n, S::Noise, 11000, 11000, 220, 1.0, 120), 400, 5000); } },
        { "pw10a030.wav", [](Noise& n) { return Thud(n, 100, 150); } },
        { "pw10a040.wav",
            [](Noise& n) {
                // Thuds at 90, 130 and 170 Hz; each lasts 110 ms and the next starts at 120 ms, so
                // they stay separate.
                Wave w;
                for (int i = 0; i < 3; ++i)
                    AddAt(w, Thud(n, 90.0 + 40 * i, 110), 120.0 * i);
                return w;
            } },
        { "brkwall.wav",
            [](Noise& n) {
                // The extra bursts start at 90, 150, 210 and 270 ms, and the last ends at 330 ms,
                // inside the 420 ms explosion.
                Wave w = Explosion(n, 420);
                for (int i = 0; i < 4; ++i)
                    AddAt(w, Burst(n, 60, 3000, 500, 0.6), 90.0 + 60 * i);
                return w;
            } },
        { "ZorbBnce.wav",
            [](Noise& n) {
                return Render(Tone { S::Sine, 300, 180, 380, 1.0, 2, 150, 9, 0.25 }, n);
            } },
        { "KlufBnce.wav",
            [](Noise& n) {
                // Lower, longer and with a slower wobble than ZorbBnce.wav, so the two heroes can
                // be told apart by ear.
                return Render(Tone { S::Sine, 170, 100, 420, 1.0, 2, 150, 7, 0.25 }, n);
            } },
        { "FalsWall.wav",
            [](Noise& n) {
                return Echo(Render(Tone { S::Sine, 420, 380, 350, 0.8, 60, 200, 6, 0.05 }, n), 120, 0.5, 3);
            } },
        { "Port_In.wav", [](Noise& n) { return Tremolo(T(n, S::Triangle, 200, 2000, 450, 1.0, 100), 18, 0.5); } },
        { "Port_Out.wav", [](Noise& n) { return Tremolo(T(n, S::Triangle, 2000, 200, 450, 1.0, 100), 18, 0.5); } },
        { "OilStepL.wav",
            [](Noise& n) {
                return Mix({ Burst(n, 90, 1800, 400, 0.6), T(n, S::Sine, 900, 550, 90, 0.5) });
            } },
        { "GluStepL.wav",
            [](Noise& n) {
                return Mix({ Thud(n, 90, 100), T(n, S::Saw, 260, 140, 120, 0.3) });
            } },
        { "K_Slide.wav", [](Noise& n) { return T(n, S::Sine, 900, 420, 350, 0.9, 120); } },
        { "Z_Slide.wav", [](Noise& n) { return T(n, S::Sine, 1250, 600, 320, 0.9, 120); } },

        // Power-ups and curses.
        { "Oilpack.wav",
            [](Noise& n) {
                return Mix({ Burst(n, 300, 900, 200, 0.8), T(n, S::Saw, 300, 150, 300, 0.4, 150) });
            } },
        { "GluePack.wav",
            [](Noise& n) {
                return Concat({ Thud(n, 70, 120), T(n, S::Sine, 180, 360, 120, 0.7) });
            } },
        { "TileBomb.wav", [](Noise& n) { return Explosion(n, 800); } },
        { "CrsClrGr.wav",
            [](Noise& n) {
                // Falls in steps of three semitones, a diminished chord, which suits a curse;
                // CrsCamGr.wav climbs in the same steps.
                return Arpeggio(n, { 880, 740, 622, 523 }, 90, S::Saw);
            } },
        { "CurseCam.wav",
            [](Noise& n) {
                // The pitches are about a semitone apart, so their fundamentals beat 13 times a
                // second. The different wobble rates, 3 and 4, keep the clash moving.
                return Mix({ Render(Tone { S::Square, 220, 220, 600, 0.5, 20, 200, 3, 0.08 }, n),
                    Render(Tone { S::Square, 233, 233, 600, 0.5, 20, 200, 4, 0.08 }, n) });
            } },
        { "CrsCamGr.wav",
            [](Noise& n) {
                return Echo(Arpeggio(n, { 311, 370, 440, 523 }, 80, S::Triangle), 140, 0.45, 2);
            } },
        { "FrzeCurs.wav",
            [](Noise& n) {
                return Echo(Arpeggio(n, { 2637, 2217, 1865, 1568, 1319 }, 60, S::Sine), 90, 0.4, 3);
            } },
        { "FrzCrEnd.wav",
            [](Noise& n) {
                // The notes of FrzeCurs.wav in reverse order, so the curse's end answers its
                // start.
                return Echo(Arpeggio(n, { 1319, 1568, 1865, 2217, 2637 }, 60, S::Sine), 90, 0.4, 2);
            } },
        { "TGH_In.wav",
            [](Noise& n) {
                return Concat({ Click(n, 3000), Silence(40), Blip(n, 2200, 50, S::Square) });
            } },
        { "TGH_Out.wav",
            [](Noise& n) {
                return Concat({ T(n, S::Square, 1500, 2600, 90, 0.6), Click(n, 2500) });
            } },
        // A steady whistle whose length is a whole number of wobbles, so it loops without a seam.
        { "TGO_Fly.wav",
            [](Noise& n) {
                // Keep the length and the wobble rate in step: 1000 ms at 8 a second is 8 whole
                // wobbles, while 900 ms would cut the loop at 7.2.
                return Render(Tone { S::Sine, 1500, 1500, 1000, 0.7, 0.05, 0.05, 8, 0.03 }, n);
            } },
        { "TGO_Hit.wav", [](Noise& n) { return Explosion(n, 500); } },
        { "Zap_In.wav", [](Noise& n) { return Tremolo(T(n, S::Saw, 200, 1800, 300, 0.8, 60), 40, 0.7); } },
        { "Zap_Out.wav",
            [](Noise& n) {
                return Mix({ T(n, S::Saw, 2400, 120, 260, 0.8, 80), Burst(n, 120, 8000, 2000, 0.4) });
            } },
        { "BudH_In.wav", [](Noise& n) { return Tremolo(T(n, S::Triangle, 300, 900, 400, 0.9, 80), 25, 0.8); } },
        { "BudH_Out.wav", [](Noise& n) { return Tremolo(T(n, S::Triangle, 900, 300, 400, 0.9, 80), 25, 0.8); } },
    };
    // The colour choice: a roll and a pick sound for each of the eight colours.
    for (int colour = 0; colour < 8; ++colour) {
        // Worked out once per colour and captured by value, so the roll and the pick share the
        // same base pitch.
        const double hz = ColourHz(colour);
        // Colours 0 to 7 become ps76b010.wav to ps83b010.wav.
        out.push_back(
            { Numbered("ps%02db010.wav", 76 + colour), [hz](Noise& n) { return Blip(n, hz, 50, Shape::Triangle); } });
        out.push_back({ Numbered("ps%02db020.wav", 76 + colour), [hz](Noise& n) {
                           // The ratios 1, 1.25 and 1.5 make a major chord on the colour's tone:
                           // for colour 0 about 523, 654 and 785 Hz.
                           return Arpeggio(n, { hz, hz * 1.25, hz * 1.5 }, 55, Shape::Square);
                       } });
    }
    AddVoices(out);
    AddMusic(out);
    return out;
}

} // namespace tools::sounds
