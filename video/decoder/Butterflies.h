#pragma once

#include "video/decoder/QuadrantAccumulators.h"

#include <cstdint>

namespace video {

// Turns a block's accumulators into pixels by the symmetry of the cosine basis: with EE, EO, OE,
// OO the class values at (r, c), pixel (r, c) = EE + EO + OE + OO, (r, 7 - c) = EE - EO + OE - OO,
// (7 - r, c) = EE + EO - OE - OO, (7 - r, 7 - c) = EE - EO - OE + OO; absent classes count as 0.
// dst is the top-left pixel of an 8 x 8 block in a plane of stride 352.
//
// The plain forms sum in 32 bits; the MMX forms sum with 16-bit wrap-around and pack with
// saturation. They differ only where the sums leave 16 bits, and in the non-intra rounding.

// Writes the pixels saturate(value >> 6). A block without its even/even class is left unwritten.
void ReconstructIntra(std::uint8_t* dst, const QuadrantAccumulators& acc);
void IntraButterfliesMMX(std::uint8_t* dst, const QuadrantAccumulators& acc);

// Adds the residual to the prediction at dst. The plain form adds (value >> 6) | 1, the MMX form
// value >> 6. An empty mask leaves the block unchanged.
void ReconstructNonIntra(std::uint8_t* dst, const QuadrantAccumulators& acc);
void NonIntraButterfliesMMX(std::uint8_t* dst, const QuadrantAccumulators& acc);

} // namespace video
