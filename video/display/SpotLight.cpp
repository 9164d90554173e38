/*
 * Fills the binding's brightness map for the spot light: dim everywhere, with a bright, soft-edged
 * disc pasted in at the requested centre. The disc depends on the radius alone, so it is computed
 * when the radius changes and otherwise copied from a process-wide cache under a mutex. Centre and
 * radius are recorded even when the radius is refused or draws no disc.
 */
#include "video/display/SpotLight.h"

#include "video/api/Status.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace video {
namespace {

constexpr int kMaxRadius = 100;
constexpr std::uint16_t kDim = 5;

// The disc is the same for every session with the same radius, so one is kept per process.
struct DiscCache {
    std::mutex mutex;
    // Matches no radius that reaches the cache, so the first disc is always computed.
    int radius = -1;
    std::vector<std::uint8_t> bytes;
};

DiscCache& Disc()
{
    static DiscCache cache;
    return cache;
}

} // namespace

int SpotDiscFactor(int radius, int i, int j)
{
    const long long dy = radius - i;
    const long long dx = radius - j;
    const long long d = dx * dx + dy * dy;
    const long long s = static_cast<long long>(radius) * radius;
    // 0.5625 is 0.75 squared, as distances are compared squared to avoid a root. For radius 8, s
    // is 64 and h is 36: d = 36 gives 28 * 59 / 28 + 5 = 64, d = 50 gives 34, and d = 64 is dim.
    const long long h = static_cast<long long>(0.5625 * static_cast<double>(s));
    if (d < h)
        return 64;
    if (d < s)
        return static_cast<int>((s - d) * 59 / (s - h) + 5);
    return kDim;
}

std::int32_t BuildSpotLightMap(DisplayBinding& binding, int x, int y, int radius)
{
    binding.spotMap.assign(static_cast<std::size_t>(kSpotMapWidth) * kSpotMapHeight, kDim);
    binding.spotMapValid = true;
    binding.spotX = x;
    binding.spotY = y;
    binding.spotRadius = radius;
    if (radius > kMaxRadius)
        return status::kUnsupportedVersion;
    if (radius <= 0)
        return status::kSuccess;

    DiscCache& disc = Disc();
    // Held until the copy is done, since a caller with another radius would overwrite the bytes
    // being read.
    std::lock_guard<std::mutex> guard(disc.mutex);
    const int size = 2 * radius;
    if (disc.radius != radius) {
        disc.bytes.resize(static_cast<std::size_t>(size) * size);
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j)
                disc.bytes[static_cast<std::size_t>(i) * size + j]
                    = static_cast<std::uint8_t>(SpotDiscFactor(radius, i, j));
        disc.radius = radius;
    }
    // Clip the disc to the map; centres far outside place nothing.
    const long long top = static_cast<long long>(y) - radius;
    // Computed in 64 bits so that a centre near the limits of int cannot overflow. With x = 10 and
    // radius 20, left is -10 and the disc's first ten columns are skipped.
    const long long left = static_cast<long long>(x) - radius;
    for (int i = 0; i < size; ++i) {
        const long long row = top + i;
        if (row < 0 || row >= kSpotMapHeight)
            continue;
        for (int j = 0; j < size; ++j) {
            const long long column = left + j;
            if (column < 0 || column >= kSpotMapWidth)
                continue;
            binding.spotMap[static_cast<std::size_t>(row) * kSpotMapWidth + static_cast<std::size_t>(column)]
                = disc.bytes[static_cast<std::size_t>(i) * size + j];
        }
    }
    return status::kSuccess;
}

} // namespace video
