// qstdecode: decodes the video of an MPEG-1 stream to raw YCbCr 4:2:0 pictures in display order
// (planar Y, then Cb, then Cr, each picture's planes cropped to its size), to a file or to
// standard output.
//
//   qstdecode [--plain] <input.m1v> [<output.yuv> | -]
//
// --plain selects the plain arithmetic instead of the MMX forms.

#include "video/tools/DecodeLoop.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: qstdecode [--plain] <input.m1v> [<output.yuv> | -]\n";

void WritePlane(std::FILE* out, const std::uint8_t* plane, int width, int height)
{
    for (int y = 0; y < height; ++y)
        std::fwrite(plane + y * video::DecodedPicture::kStride, 1, static_cast<std::size_t>(width), out);
}

} // namespace

int main(int argc, char** argv)
{
    bool mmx = true;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0)
            mmx = false;
        else
            paths.emplace_back(argv[i]);
    }
    if (paths.empty() || paths.size() > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<std::uint8_t> stream;
    if (!video::ReadWholeFile(paths[0], stream)) {
        std::fprintf(stderr, "qstdecode: cannot read %s\n", paths[0].c_str());
        return 1;
    }
    if (video::IsSystemStream(stream)) {
        std::fprintf(stderr, "qstdecode: %s is a system stream; only bare video streams are read\n", paths[0].c_str());
        return 1;
    }
    const bool toStdout = paths.size() == 1 || paths[1] == "-";
    std::FILE* out = toStdout ? stdout : std::fopen(paths[1].c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "qstdecode: cannot write %s\n", paths[1].c_str());
        return 1;
    }
    int pictures = 0;
    const std::uint32_t status
        = video::DecodeStream(stream, mmx, [&](const video::DecodedPicture& picture, int width, int height) {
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
