// qstdecode: decodes the video of an MPEG-1 stream (a system stream or bare video) to raw YCbCr
// 4:2:0 pictures in display order (planar Y, then Cb, then Cr, each picture's planes cropped to
// its size), to a file or to standard output; or, with --audio, an MPEG-1 audio stream (layer I
// or II) to raw 16-bit little-endian PCM at the library's output rate, with the rate and channel
// count on standard error.
//
//   qstdecode [--plain] <input.m1v|input.mpg> [<output.yuv> | -]
//   qstdecode --audio [--quality 0|1] [--packet BYTES] <input.mp2> [<output.pcm> | -]
//
// --plain selects the plain arithmetic instead of the MMX forms; --quality picks the audio output
// rate (1, the default, is the higher); --packet sets the size of the pieces the audio decoder is fed.

#include "video/tools/AudioDecodeLoop.h"
#include "video/tools/DecodeLoop.h"
#include "video/tools/MovieInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: qstdecode [--plain] <input.m1v|input.mpg> [<output.yuv> | -]\n"
                               "       qstdecode --audio [--quality 0|1] [--packet BYTES] <input> [<output.pcm> | -]\n";

void WritePlane(std::FILE* out, const std::uint8_t* plane, int width, int height)
{
    for (int y = 0; y < height; ++y)
        std::fwrite(plane + y * video::DecodedPicture::kStride, 1, static_cast<std::size_t>(width), out);
}

} // namespace

int main(int argc, char** argv)
{
    bool mmx = true;
    bool audio = false;
    int quality = 1;
    long packet = 2324;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0)
            mmx = false;
        else if (std::strcmp(argv[i], "--audio") == 0)
            audio = true;
        else if (std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc)
            quality = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--packet") == 0 && i + 1 < argc)
            packet = std::atol(argv[++i]);
        else
            paths.emplace_back(argv[i]);
    }
    if (paths.empty() || paths.size() > 2 || packet <= 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<std::uint8_t> stream;
    if (!video::ReadWholeFile(paths[0], stream)) {
        std::fprintf(stderr, "qstdecode: cannot read %s\n", paths[0].c_str());
        return 1;
    }
    const bool toStdout = paths.size() == 1 || paths[1] == "-";
    if (audio) {
        std::FILE* pcm = toStdout ? stdout : std::fopen(paths[1].c_str(), "wb");
        const bool written = pcm && video::DecodeAudioStream(stream, quality, static_cast<std::size_t>(packet), pcm);
        if (!written || (!toStdout && std::fclose(pcm) != 0)) {
            std::fprintf(stderr, "qstdecode: cannot write %s\n", toStdout ? "standard output" : paths[1].c_str());
            return 1;
        }
        return 0;
    }
    video::MovieInput movie;
    if (!movie.Open(paths[0], std::move(stream))) {
        std::fprintf(stderr, "qstdecode: cannot open the system stream %s\n", paths[0].c_str());
        return 1;
    }
    std::FILE* out = toStdout ? stdout : std::fopen(paths[1].c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "qstdecode: cannot write %s\n", paths[1].c_str());
        return 1;
    }
    int pictures = 0;
    const std::uint32_t status = video::DecodeStream(movie.Input(), video::ProcessIpcNamespace(), mmx,
        [&](const video::DecodedPicture& picture, int width, int height) {
            const std::uint8_t* data = picture.Data();
            const int cw = (width + 1) / 2, ch = (height + 1) / 2;
            WritePlane(out, data + video::DecodedPicture::kDataAt, width, height);
            WritePlane(out, data + picture.chromaBase, cw, ch);
            WritePlane(out, data + picture.chromaBase + video::DecodedPicture::kChromaHalf, cw, ch);
            ++pictures;
        });
    if (!toStdout && std::fclose(out) != 0) {
        std::fprintf(stderr, "qstdecode: cannot write %s\n", paths[1].c_str());
        return 1;
    }
    if (status != 0) {
        std::fprintf(stderr, "qstdecode: %s: decoding stopped with status %08X after %d pictures\n", paths[0].c_str(),
            status, pictures);
        return 1;
    }
    std::fprintf(stderr, "qstdecode: %d pictures\n", pictures);
    return 0;
}
