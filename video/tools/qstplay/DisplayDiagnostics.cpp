/*
 * Turns command-line option values into settings for a test run of the movie player, then acts on
 * them at three points of that run. Parsing stores each value, and an empty vector, string or
 * optional means the option was not given. The surface is filled before the movie opens, the key
 * and spot light go to the library after the view is defined, and the read-back happens before the
 * handle is closed. Statuses from the library are only printed, so the final result reflects file
 * writing alone.
 */
#include "video/tools/qstplay/DisplayDiagnostics.h"

#include "video/api/Quilst32.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

constexpr std::size_t kChromaKeyValues = 11;
constexpr std::size_t kChromaKeyRecordSize = 16;

// Comma-separated integers (decimal, or hexadecimal with 0x); empty when any is malformed.
std::vector<int> Numbers(const char* text, std::size_t count)
{
    std::vector<int> out;
    const char* p = text;
    while (out.size() < count) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 0);
        // No digits were consumed, as in the empty middle field of "1,,2".
        if (end == p)
            return {};
        out.push_back(static_cast<int>(value));
        if (*end == '\0')
            break;
        if (*end != ',')
            return {};
        p = end + 1;
    }
    // Too few numbers also give an empty vector, so callers need only test empty().
    return out.size() == count ? out : std::vector<int> {};
}

void Report(const char* name, std::int32_t status)
{
    std::printf("%s %08X\n", name, static_cast<unsigned>(status));
}

bool WriteFile(const std::string& path, const std::uint8_t* bytes, std::size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

} // namespace

bool DisplayDiagnostics::Parse(const std::string& name, const char* value, bool& known)
{
    // Cleared again only when no name matches, so false with known still true means a bad value.
    known = true;
    if (name == "--surface") {
        unsigned width = 0;
        unsigned height = 0;
        if (std::sscanf(value, "%ux%u", &width, &height) != 2 || width == 0 || height == 0 || width > 4096
            || height > 4096)
            return false;
        surfaceWidth = width;
        surfaceHeight = height;
        return true;
    }
    if (name == "--format") {
        const std::string format = value;
        rgb555 = format == "555";
        return rgb555 || format == "565";
    }
    if (name == "--fill") {
        const std::vector<int> colour = Numbers(value, 1);
        if (colour.empty())
            return false;
        // Keeps the low 16 bits: 0x1F800 becomes 0xF800.
        fill = static_cast<std::uint16_t>(colour[0]);
        return true;
    }
    if (name == "--key")
        return !(chromaKey = Numbers(value, kChromaKeyValues)).empty();
    if (name == "--spot")
        return !(spotLight = Numbers(value, 3)).empty();
    if (name == "--rectangle")
        return !(rectangle = Numbers(value, 5)).empty();
    if (name == "--bitmap") {
        // TYPE,W,H,FILE: the file name is whatever follows the third comma.
        const std::string text = value;
        std::size_t pathAt = 0;
        // For "1,320,240,out.bmp" the commas sit at 1, 5 and 9, so pathAt ends at 10: the numbers
        // are the first 9 characters and the path is the rest, which may hold commas itself.
        for (int i = 0; i < 3; ++i) {
            pathAt = text.find(',', pathAt);
            if (pathAt == std::string::npos)
                return false;
            ++pathAt;
        }
        bitmap = Numbers(text.substr(0, pathAt - 1).c_str(), 3);
        bitmapPath = text.substr(pathAt);
        if (bitmapPath.empty())
            return false;
        return !bitmap.empty();
    }
    if (name == "--raw") {
        rawPath = value;
        return !rawPath.empty();
    }
    known = false;
    return false;
}

bool DisplayDiagnostics::CustomSurface() const
{
    return surfaceWidth != 640 || surfaceHeight != 480 || rgb555;
}

void DisplayDiagnostics::Prepare(platform::MemorySurface& surface) const
{
    // Tests whether a colour was given, not its value, so colour 0 still fills.
    if (!fill)
        return;
    std::vector<std::uint8_t>& pixels = surface.Pixels();
    for (std::uint32_t y = 0; y < surface.Height(); ++y) {
        // Rows are stepped by the pitch, which may be wider than the pixels; each pixel is stored
        // low byte first.
        std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * surface.Pitch();
        for (std::uint32_t x = 0; x < surface.Width(); ++x) {
            row[2 * x] = static_cast<std::uint8_t>(*fill);
            row[2 * x + 1] = static_cast<std::uint8_t>(*fill >> 8);
        }
    }
}

void DisplayDiagnostics::Apply(void* handle) const
{
    if (!chromaKey.empty()) {
        // The key record: a 32-bit mode, the ten bound bytes and two unused bytes.
        std::uint8_t record[kChromaKeyRecordSize] = {};
        const auto mode = static_cast<std::uint32_t>(chromaKey[0]);
        for (int i = 0; i < 4; ++i)
            record[i] = static_cast<std::uint8_t>(mode >> (8 * i));
        // Values 1 to 10 land in bytes 4 to 13, each cut to 8 bits; bytes 14 and 15 stay zero.
        for (std::size_t i = 1; i < kChromaKeyValues; ++i)
            record[3 + i] = static_cast<std::uint8_t>(chromaKey[i]);
        Report("chroma-key", MPPDefineChromaKey(handle, record));
    }
    if (!spotLight.empty())
        Report("spot-light", MPPDefineSpotLight(handle, spotLight[0], spotLight[1], spotLight[2]));
}

bool DisplayDiagnostics::Finish(void* handle, const platform::MemorySurface& surface) const
{
    // Drawn first, so both read-backs below happen after it.
    if (!rectangle.empty())
        Report("rectangle",
            MPPDrawRectangle(handle, static_cast<std::uint32_t>(rectangle[0]), rectangle[1], rectangle[2], rectangle[3],
                rectangle[4]));
    bool written = true;
    if (!bitmap.empty()) {
        const std::size_t bytes = bitmap[0] == 1 ? 3 : 2;
        // A width or height of zero or less gives an empty buffer, yet the call is still made and
        // its status printed. Type 1 at 320 by 240 needs 230400 bytes.
        const std::size_t size = bitmap[1] > 0 && bitmap[2] > 0
            ? static_cast<std::size_t>(bitmap[1]) * static_cast<std::size_t>(bitmap[2]) * bytes
            : 0;
        std::vector<std::uint8_t> buffer(size);
        Report("bitmap", MPPGetCurrentBitmap(handle, bitmap[0], bitmap[1], bitmap[2], buffer.data()));
        written = WriteFile(bitmapPath, buffer.data(), buffer.size());
    }
    if (!rawPath.empty()) {
        std::vector<std::uint8_t> rows;
        for (std::uint32_t y = 0; y < surface.Height(); ++y) {
            const std::uint8_t* row = surface.Pixels().data() + static_cast<std::size_t>(y) * surface.Pitch();
            // Copies the visible pixels only, leaving out any pitch padding: 640 by 480 gives
            // 614400 bytes.
            rows.insert(rows.end(), row, row + 2 * static_cast<std::size_t>(surface.Width()));
        }
        // The write stands before the && so that it still runs when the bitmap file failed.
        written = WriteFile(rawPath, rows.data(), rows.size()) && written;
    }
    return written;
}
