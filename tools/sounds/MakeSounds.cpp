// Writes every sound and music file of the game into the folder given on the command line, as
// 22050 Hz 16-bit mono wave files with the canonical 44-byte header.
#include "platform/bytes/LittleEndian.h"
#include "platform/sound/WavWriter.h"
#include "platform/text/AsciiCase.h"
#include "tools/sounds/SoundCatalog.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace {

// How loud the loudest sample of every file is: a little below full scale, so that a few sounds
// playing together rarely clip.
constexpr double kPeak = 0.7;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::set<std::string> names; // the game finds files without regard to case
    for (const auto& entry : tools::sounds::Catalog()) {
        if (!names.insert(platform::ToLowerAscii(entry.file)).second) {
            std::fprintf(stderr, "make_sounds: %s is listed twice\n", entry.file.c_str());
            return 1;
        }
        tools::sounds::Noise noise = tools::sounds::Noise::FromName(entry.file);
        const auto samples = tools::sounds::ToPcm(tools::sounds::Normalize(entry.make(noise), kPeak));
        std::vector<std::uint8_t> bytes;
        bytes.reserve(samples.size() * 2);
        for (std::int16_t s : samples)
            platform::AppendLE16(bytes, static_cast<std::uint16_t>(s));
        platform::WavWriter writer;
        const std::string path = (folder / entry.file).string();
        if (!writer.Open(path, platform::PcmFormat::Make(tools::sounds::kRate, 1, 16)) || !writer.Append(bytes)
            || !writer.Close()) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
