// qstdecode: decodes the video of an MPEG-1 stream (a system stream or bare video) to raw YCbCr
// 4:2:0 pictures in display order (planar Y, then Cb, then Cr, each picture's planes cropped to
// its size), to a file or to standard output; or, with --audio, an MPEG-1 audio stream (layer I
// or II) to raw 16-bit little-endian PCM at the library's output rate, with the rate and channel
// count on standard error.
//
//   qstdecode [--plain] <input.m1v|input.mpg> [<output.yuv> | -]
//   qstdecode --seek N [--plain] <input.m1v> [<output.yuv> | -]
//   qstdecode --audio [--quality 0|1] [--packet BYTES] <input.mp2> [<output.pcm> | -]
//
// --plain selects the plain arithmetic instead of the MMX forms; --quality picks the audio output
// rate (1, the default, is the higher); --packet sets the size of the pieces the audio decoder is fed.
// --seek writes only picture N (display order), reached by an exact seek with the frame index
// beside the movie, which is built and written there when missing.

#include "video/api/Status.h"
#include "video/tools/AudioDecodeLoop.h"
#include "video/tools/DecodeLoop.h"
#include "video/tools/MovieInput.h"
#include "video/tools/SeekMode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: qstdecode [--plain] <input.m1v|input.mpg> [<output.yuv> | -]\n"
                               "       qstdecode --seek N [--plain] <input.m1v> [<output.yuv> | -]\n"
                               "       qstdecode --audio [--quality 0|1] [--packet BYTES] <input> [<output.pcm> | -]\n";

void WritePlane(std::FILE* out, const std::uint8_t* plane, int width, int height)
{
    for (int y = 0; y < height; ++y)
        std::fwrite(plane + y * video::DecodedPicture::kStride, 1, static_cast<std::size_t>(width), out);
}

// Writes picture N; a picture beyond the end writes nothing and fails with the seek's status.
int WriteSeekResult(const std::string& path, const std::vector<std::uint8_t>& stream, std::int32_t frame, bool mmx,
    const video::ShowPicture& write, std::FILE* out, const std::string& outPath)
{
    std::int32_t last = -1;
    const std::int32_t status = video::DecodePictureAt(stream, path, frame, mmx, write, last);
    const bool toStdout = outPath.empty();
    const bool closed = toStdout || std::fclose(out) == 0;
    if (!toStdout && (status != 0 || !closed))
        std::remove(outPath.c_str());
    if (status == video::status::kSeekPastEnd) {
        std::fprintf(stderr, "qstdecode: %s: status %08X: picture %d lies beyond the last picture, %d\n", path.c_str(),
            static_cast<unsigned>(status), frame, last);
        return 1;
    }
    if (status != 0 || !closed) {
        std::fprintf(stderr, "qstdecode: %s: seeking to picture %d stopped with status %08X\n", path.c_str(), frame,
            static_cast<unsigned>(status));
        return 1;
    }
    std::fprintf(stderr, "qstdecode: picture %d\n", frame);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool mmx = true;
    bool audio = false;
    int quality = 1;
    long packet = 2324;
    long seek = -1;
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
        else if (std::strcmp(argv[i], "--seek") == 0 && i + 1 < argc)
            seek = std::atol(argv[++i]);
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
        std::uint64_t pcmBytes = 0;
        const bool written
            = pcm && video::DecodeAudioStream(stream, quality, static_cast<std::size_t>(packet), pcm, pcmBytes);
        if (!written || (!toStdout && std::fclose(pcm) != 0)) {
            std::fprintf(stderr, "qstdecode: cannot write %s\n", toStdout ? "standard output" : paths[1].c_str());
            return 1;
        }
        if (pcmBytes == 0) {
            std::fprintf(stderr, "qstdecode: %s holds no MPEG-1 audio stream\n", paths[0].c_str());
            return 1;
        }
        return 0;
    }
    if (seek >= 0) {
        const std::optional<video::MpegStream::Kind> kind = video::MovieKind(paths[0]);
        if (kind == video::MpegStream::Kind::System) {
            std::fprintf(
                stderr, "qstdecode: %s is a system stream; --seek reads bare video streams only\n", paths[0].c_str());
            return 1;
        }
        if (kind != video::MpegStream::Kind::BareVideo) {
            std::fprintf(stderr, "qstdecode: %s holds no MPEG-1 stream\n", paths[0].c_str());
            return 1;
        }
    }
    video::MovieInput movie;
    if (seek < 0) {
        const video::MovieInput::Opened opened = movie.Open(paths[0], std::move(stream));
        if (opened == video::MovieInput::Opened::NotMpeg) {
            std::fprintf(stderr, "qstdecode: %s holds no MPEG-1 stream\n", paths[0].c_str());
            return 1;
        }
        if (opened != video::MovieInput::Opened::Ok) {
            std::fprintf(stderr, "qstdecode: cannot open %s\n", paths[0].c_str());
            return 1;
        }
    }
    std::FILE* out = toStdout ? stdout : std::fopen(paths[1].c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "qstdecode: cannot write %s\n", paths[1].c_str());
        return 1;
    }
    int pictures = 0;
    const video::ShowPicture write = [&](const video::DecodedPicture& picture, int width, int height) {
        const std::uint8_t* data = picture.Data();
        const int cw = (width + 1) / 2, ch = (height + 1) / 2;
        WritePlane(out, data + video::DecodedPicture::kDataAt, width, height);
        WritePlane(out, data + picture.chromaBase, cw, ch);
        WritePlane(out, data + picture.chromaBase + video::DecodedPicture::kChromaHalf, cw, ch);
        ++pictures;
    };
    if (seek >= 0)
        return WriteSeekResult(
            paths[0], stream, static_cast<std::int32_t>(seek), mmx, write, out, toStdout ? std::string() : paths[1]);
    const std::uint32_t status = video::DecodeStream(movie.Input(), video::ProcessIpcNamespace(), mmx, write);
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
