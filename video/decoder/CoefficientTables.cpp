/*
 * Computes the tables that block reconstruction reads and decides where they live. Attach opens
 * the shared block, passing Fill as the callback for a new one, or falls back to a private vector
 * filled by the same code; view_ then points at whichever holds the tables. Fill derives every
 * section from the cosine basis, the intra weights and the scale, at the fixed offsets of the
 * class.
 */
#include "video/decoder/CoefficientTables.h"

#include "platform/ipc/IpcName.h"
#include "video/decoder/VlcTables.h"

#include <bit>
#include <cmath>

namespace video {

static_assert(std::endian::native == std::endian::little, "the tables are little-endian 16-bit entries");

namespace {

// The angle step of the cosines; the table values depend on this rounding of pi / 16.
constexpr double kPiOver16 = 0.19634954375;

// The product of the two normalising factors: 1 / sqrt(8) for frequency 0 and 1/2 for the others.
double Scale(int v, int u)
{
    const double c0 = 1.0 / std::sqrt(8.0);
    if (v == 0 && u == 0)
        return 0.125; // exactly C(0) squared, so the DC basis is exactly 8,192
    if (v == 0 || u == 0)
        return c0 * 0.5;
    return 0.25;
}

void FillBasis(std::int16_t* basis)
{
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            std::int16_t* pair = basis + CoefficientTables::PairOffset(v, u);
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    const double value = Scale(v, u) * std::cos((2 * r + 1) * v * kPiOver16)
                        * std::cos((2 * c + 1) * u * kPiOver16) * 65536.0;
                    // The scaled cosines are at most 0.25 in size, so an entry stays within 16,384
                    // and fits 16 bits. Rows and columns 0-3 are enough, since the butterflies
                    // derive the rest by symmetry.
                    pair[r * 4 + c] = static_cast<std::int16_t>(std::trunc(value));
                }
            }
        }
    }
}

void FillPremultiplied(std::int16_t* out, const std::int16_t* basis, int scale, int level, bool intra)
{
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            // The intra value depends on the position's weight, the non-intra one does not: scale
            // 2 and level -3 give -12 for every pair, which turns a basis value of 8,192 into -96.
            const int d = intra ? CoefficientTables::IntraLevelValue(2 * scale * kDefaultIntraQuant[v * 8 + u], level)
                                : 2 * scale * level;
            const std::size_t at = CoefficientTables::PairOffset(v, u);
            CoefficientTables::ScalePair(basis + at, d, out + at);
        }
    }
}

// The shared block holds the entries as 16-bit little-endian values, the host's own layout; its
// data area starts on a page boundary, so 16-bit access is aligned.
std::int16_t* AsEntries(std::uint8_t* data)
{
    return reinterpret_cast<std::int16_t*>(data);
}

} // namespace

void CoefficientTables::Fill(std::span<std::int16_t> table)
{
    std::int16_t* view = table.data();
    // The basis comes first because the premultiplied blocks below are computed from it.
    FillBasis(view + kBasisAt);
    for (int s = 1; s <= 31; ++s) {
        std::int16_t* intraRow = view + kIntraRowsAt + (s - 1) * kIntraRow;
        for (int k = 0; k < 64; ++k)
            intraRow[k] = static_cast<std::int16_t>(2 * s * kDefaultIntraQuant[k]);
        std::int16_t* levels = view + kNonIntraLevelsAt + (s - 1) * kLevelRow;
        for (int level = -256; level < 256; ++level)
            levels[level + 256] = static_cast<std::int16_t>(2 * s * level);
        // Level 0 gets a block of zeros, so that level + 4 indexes without a gap; the nine blocks
        // of 1,024 entries exactly fill a scale block.
        for (int level = -4; level <= 4; ++level) {
            const std::size_t at = (s - 1) * kScaleBlock + (level + 4) * kLevelBlock;
            FillPremultiplied(view + kIntraPremultipliedAt + at, view + kBasisAt, s, level, true);
            FillPremultiplied(view + kNonIntraPremultipliedAt + at, view + kBasisAt, s, level, false);
        }
    }
}

CoefficientTables::Source CoefficientTables::Attach(const std::string& ipcNamespace)
{
    Detach();
    // The callback's size is in bytes, the span's in 16-bit entries.
    const auto fill = [](std::uint8_t* data, std::size_t size) { Fill({ AsEntries(data), size / 2 }); };
    const auto result = shared_.Open(platform::ipc::PosixName(ipcNamespace, kMappingName), kBytes, true, fill);
    if (result != platform::ipc::SharedMemory::Result::Failed && shared_.Size() == kBytes) {
        // Nobody changes the tables after filling; a view that stays writable still holds them.
        shared_.ProtectData();
        view_ = AsEntries(shared_.Data());
        source_ = result == platform::ipc::SharedMemory::Result::Created ? Source::Created : Source::Shared;
        return source_;
    }
    shared_.Close();
    private_.assign(kBytes / 2, 0);
    Fill(private_);
    view_ = private_.data();
    source_ = Source::Private;
    return source_;
}

void CoefficientTables::Detach()
{
    // Pointers obtained from Basis, IntraRow and the other getters must not be used after this;
    // fetch them again after the next Attach.
    view_ = nullptr;
    source_ = Source::None;
    shared_.Close();
    private_ = {};
}

} // namespace video
