#pragma once

#include "platform/ipc/SharedMemory.h"

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>
#include <span>
#include <string>
#include <vector>

namespace video {

// The precomputed tables of block reconstruction, shared between processes under the name
// "QstCoeff": the quadrant basis of the inverse transform, the intra dequantisation rows, the bases
// premultiplied by every level -4..4 at every quantiser scale (intra and non-intra) and the
// non-intra level table. All entries are signed 16-bit little-endian values. The first user
// creates and fills the shared copy while later users wait for it, and the copy disappears when
// the last user detaches. The tables never change after filling.
class CoefficientTables {
public:
    static constexpr const char* kMappingName = "QstCoeff";
    static constexpr std::size_t kBytes = 1'180'544;

    // Offsets in 16-bit entries.
    static constexpr std::size_t kBasisAt = 0;
    static constexpr std::size_t kIntraRowsAt = 2'048 / 2;
    static constexpr std::size_t kIntraPremultipliedAt = 6'016 / 2;
    static constexpr std::size_t kNonIntraPremultipliedAt = 577'408 / 2;
    static constexpr std::size_t kNonIntraLevelsAt = 1'148'800 / 2;
    // Strides in 16-bit entries.
    static constexpr std::size_t kScaleBlock = 18'432 / 2;
    static constexpr std::size_t kLevelBlock = 2'048 / 2;
    static constexpr std::size_t kIntraRow = 128 / 2;
    static constexpr std::size_t kLevelRow = 1'024 / 2;
    // Within a basis layout: the sub-table of each parity class, and each frequency pair's 16 values.
    static constexpr std::size_t kParityBlock = 256;

    // Where the tables of an attached object live.
    enum class Source { None, Created, Shared, Private };

    CoefficientTables() = default;
    CoefficientTables(const CoefficientTables&) = delete;
    CoefficientTables& operator=(const CoefficientTables&) = delete;

    // Makes the tables available: attaches to the copy shared in `ipcNamespace` (see
    // platform::ipc::Namespace), or creates and fills it when nobody holds one. When no shared copy
    // can be had, or the one found has the wrong size, the tables are computed for this object
    // alone: the decoder cannot run without them, and a foreign block is never read as tables.
    Source Attach(const std::string& ipcNamespace);
    void Detach();
    bool Attached() const { return view_ != nullptr; }
    Source GetSource() const { return source_; }

    // The 1,024 basis values.
    const std::int16_t* Basis() const { return view_ + kBasisAt; }
    // 2 x scale x W(k) for k in raster order; scale 1-31.
    const std::int16_t* IntraRow(int scale) const { return view_ + kIntraRowsAt + (scale - 1) * kIntraRow; }
    // The nine premultiplied basis layouts of a scale; level L at (L + 4) * kLevelBlock.
    const std::int16_t* IntraPremultiplied(int scale) const
    {
        return view_ + kIntraPremultipliedAt + (scale - 1) * kScaleBlock;
    }
    const std::int16_t* NonIntraPremultiplied(int scale) const
    {
        return view_ + kNonIntraPremultipliedAt + (scale - 1) * kScaleBlock;
    }
    // 2 x scale x L for L from -256 to 255, at index L + 256.
    const std::int16_t* NonIntraLevels(int scale) const { return view_ + kNonIntraLevelsAt + (scale - 1) * kLevelRow; }

    // Offset of a frequency pair's 16 values within a basis layout.
    static constexpr std::size_t PairOffset(int v, int u)
    {
        return static_cast<std::size_t>(((v & 1) * 2 + (u & 1))) * kParityBlock
            + static_cast<std::size_t>(((v >> 1) * 4 + (u >> 1)) * 16);
    }

    // The dequantised value of an intra level from its row entry 2 x scale x W: entry x level / 16,
    // truncated, then an odd result moved one step toward zero, so it is always even.
    static int IntraLevelValue(int doubledWeight, int level);
    // out[i] = basis[i] x value / 1024, truncated, for the 16 values of a frequency pair.
    static void ScalePair(const std::int16_t* basis, int value, std::int16_t* out);

    static void Fill(std::span<std::int16_t> table);

private:
    platform::ipc::SharedMemory shared_;
    std::vector<std::int16_t> private_;
    const std::int16_t* view_ = nullptr;
    Source source_ = Source::None;
};

// Inline: the block decoder scales a pair for every coefficient of a large level.
inline int CoefficientTables::IntraLevelValue(int doubledWeight, int level)
{
    int d = doubledWeight * level / 16;
    if (d & 1)
        d += d > 0 ? -1 : 1;
    return d;
}

inline void CoefficientTables::ScalePair(const std::int16_t* basis, int value, std::int16_t* out)
{
    if (value < -32768 || value > 32767) {
        for (int i = 0; i < 16; ++i)
            out[i] = static_cast<std::int16_t>(basis[i] * value / 1024);
        return;
    }
    // A value of 16 bits: the low and high halves of the 16-bit multiplies make the exact 32-bit
    // products p, eight at a time. The truncated quotient's low 16 bits are bits 10-25 of
    // p + bias (bias 1,023 for a negative p), formed from the two halves and the carry between them.
    const __m128i factor = _mm_set1_epi16(static_cast<std::int16_t>(value));
    for (int half = 0; half < 2; ++half) {
        const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(basis + 8 * half));
        const __m128i low = _mm_mullo_epi16(values, factor);
        const __m128i high = _mm_mulhi_epi16(values, factor);
        const __m128i bias = _mm_srli_epi16(_mm_srai_epi16(high, 15), 6);
        const __m128i sum = _mm_add_epi16(low, bias);
        const __m128i carries = _mm_or_si128(_mm_and_si128(low, bias), _mm_andnot_si128(sum, _mm_or_si128(low, bias)));
        const __m128i top = _mm_add_epi16(high, _mm_srli_epi16(carries, 15));
        const __m128i quotient = _mm_or_si128(_mm_srli_epi16(sum, 10), _mm_slli_epi16(top, 6));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * half), quotient);
    }
}

} // namespace video
