// qstdecodeonly: decodes the video of a bare MPEG-1 video stream a number of times without
// writing anything, for timing against another decoder. The repeats play the stream again and
// again through one decoder (as ffmpeg's -stream_loop does), so that setting the decoder up is
// paid once and a long run less a short one is the time of the pictures alone.
//
//   qstdecodeonly [--plain] <input.m1v> [<repeat>]

#include "video/decoder/CoefficientTables.h"
#include "video/decoder/MemoryStreamInput.h"
#include "video/tools/DecodeLoop.h"
#include "video/tools/MovieInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The stream in memory handed over `repeat` times in a row.
class LoopedStreamInput final : public video::StreamInput {
public:
    LoopedStreamInput(std::span<const std::uint8_t> bytes, int repeat)
        : input_(bytes)
        , left_(repeat)
    {
    }

    std::size_t Fetch(video::BitReader& reader, std::uint32_t& offset) override
    {
        for (;;) {
            if (const std::size_t count = input_.Fetch(reader, offset); count > 0 || --left_ <= 0)
                return count;
            input_.Rewind();
        }
    }

private:
    video::MemoryStreamInput input_;
    int left_;
};

} // namespace

int main(int argc, char** argv)
{
    bool mmx = true;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0)
            mmx = false;
        else
            args.emplace_back(argv[i]);
    }
    if (args.empty() || args.size() > 2) {
        std::fputs("usage: qstdecodeonly [--plain] <input.m1v> [<repeat>]\n", stderr);
        return 2;
    }
    std::vector<std::uint8_t> stream;
    if (!video::ReadWholeFile(args[0], stream)) {
        std::fprintf(stderr, "qstdecodeonly: cannot read %s\n", args[0].c_str());
        return 1;
    }
    if (video::MovieKind(args[0]) != video::MpegStream::Kind::BareVideo) {
        std::fprintf(stderr, "qstdecodeonly: %s holds no bare MPEG-1 video stream\n", args[0].c_str());
        return 1;
    }
    const int repeat = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 1;
    // The coefficient tables stay attached for the whole run, as they would with a player open,
    // so that each decode shares them instead of building them again.
    video::CoefficientTables tables;
    tables.Attach(video::ProcessIpcNamespace());
    long pictures = 0;
    LoopedStreamInput input(stream, repeat);
    const std::uint32_t status = video::DecodeStream(
        input, video::ProcessIpcNamespace(), mmx, [&](const video::DecodedPicture&, int, int) { ++pictures; });
    if (status != 0) {
        std::fprintf(stderr, "qstdecodeonly: decoding stopped with status %08X\n", status);
        return 1;
    }
    std::printf("%ld pictures\n", pictures);
    return 0;
}
