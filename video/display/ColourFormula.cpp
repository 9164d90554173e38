/*
 * Turns a YCbCr triple into a packed 16-bit pixel. Each channel is converted and rounded to its
 * field width while the weighted luminance error is summed; green, red and blue, in that order,
 * may then each absorb one step of that error before the fields are clamped and packed. The table
 * fill repeats this for every fourth chroma value and all luma values.
 */
#include "video/display/ColourFormula.h"

namespace video {
namespace {

// One correction step: moves a channel by at most one unit against the accumulated luminance
// error, when the moved value stays inside 0..limit. Returns the step taken (0 when none).
int Correct(double error, double gain, int& component, int limit)
{
    // The gain is the reciprocal of the channel's luminance weight per step, so t counts steps;
    // with the 0.25 bias and truncation, a step needs an error of at least three quarters of one.
    double t = error * gain;
    t += t >= 0 ? 0.25 : -0.25;
    int n = static_cast<int>(t);
    if (n == 0)
        return 0;
    n = n < -1 ? -1 : (n > 1 ? 1 : n);
    const int moved = component - n;
    if (moved < 0 || moved > limit)
        return 0;
    component = moved;
    return n;
}

} // namespace

std::uint16_t ComputeColourEntry(PixelFormat16 format, int cr, int cb, int y)
{
    const bool rgb555 = format == PixelFormat16::Rgb555;
    const double luma = 1.164 * (y - 16);
    const int u = cb - 128;
    const int v = cr - 128;
    const int blue = static_cast<int>(2.018 * u + luma);
    const int green = static_cast<int>((-0.813 * v - 0.391 * u) + luma);
    const int red = static_cast<int>(luma + 1.596 * v);

    double error = 0;
    // A positive error means the rounded pixel is too bright: blue 100 rounds to 13, which stands
    // for 104 and adds 0.098 * 4 = 0.392. A channel cut off at zero adds nothing.
    int b = (blue + 4) >> 3;
    if (b <= 0)
        b = 0;
    else
        error = 0.098 * (8 * b - blue);
    int g = rgb555 ? (green + 4) >> 3 : (green + 2) >> 2;
    if (g > 0)
        error += 0.504 * ((rgb555 ? 8 : 4) * g - green);
    else
        g = 0;
    int r = (red + 4) >> 3;
    if (r > 0)
        error += 0.257 * (8 * r - red);
    else
        r = 0;

    const double greenGain = rgb555 ? 0.24801587301587302 : 0.49603174603174605;
    const double greenWeight = rgb555 ? 4.032 : 2.016;
    error -= Correct(error, greenGain, g, rgb555 ? 31 : 62) * greenWeight;
    error -= Correct(error, 0.48638132295719844, r, rgb555 ? 31 : 30) * 2.056;
    Correct(error, 1.2755102040816326, b, rgb555 ? 31 : 30);

    // Rounding can overshoot the field, as blue 255 gives (255 + 4) >> 3 = 32, which would spill
    // into the green bits.
    r = r > 31 ? 31 : r;
    b = b > 31 ? 31 : b;
    const int greenMax = rgb555 ? 31 : 63;
    g = g > greenMax ? greenMax : g;
    return static_cast<std::uint16_t>(rgb555 ? (r << 10 | g << 5 | b) : (r << 11 | g << 5 | b));
}

void ComputeColourTable(PixelFormat16 format, std::span<std::uint16_t, kColourTableEntries> table)
{
    std::size_t i = 0;
    for (int cr = 0; cr < 256; cr += 4)
        for (int cb = 0; cb < 256; cb += 4)
            for (int y = 0; y < 256; ++y)
                table[i++] = ComputeColourEntry(format, cr, cb, y);
}

} // namespace video
