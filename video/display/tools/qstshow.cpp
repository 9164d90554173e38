// qstshow: shows raw YCbCr 4:2:0 pictures (ffmpeg's "-f rawvideo -pix_fmt yuv420p" layout)
// through the movie library's display code, in the order the game uses: options, its surface as
// the output, the view; then each picture is drawn and the surface written out, row after row
// without padding, two bytes a pixel (little-endian).
//
//   qstshow <in.yuv> <width> <height> <out.raw> [--surface WxH] [--format 555|565]
//           [--view l,t,r,b] [--options hex] [--key mode,bcrlo,bcrhi,bcblo,bcbhi,ylo,yhi,pcrlo,pcrhi,pcblo,pcbhi]
//           [--spot x,y,radius]
#include "platform/draw/Surface.h"
#include "video/display/DirectFormatters.h"
#include "video/display/DisplayControl.h"
#include "video/display/GdiFormatters.h"
#include "video/display/KeyedFormatters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads integers separated by ',' or 'x', so "640x480" gives 640 and 480. Base 0 also accepts
// hexadecimal with 0x and reads a leading zero as octal. Where no number can be read, a 0 is added
// and parsing stops: "1,,2" gives 1 and 0. The caller checks the count.
std::vector<int> Numbers(const char* text)
{
    std::vector<int> out;
    for (const char* p = text; *p != '\0';) {
        char* end = nullptr;
        out.push_back(static_cast<int>(std::strtol(p, &end, 0)));
        if (end == p)
            break;
        p = *end == ',' || *end == 'x' ? end + 1 : end;
    }
    return out;
}

// Returns the exit status for bad arguments, 2, so that main can return the call directly.
int Usage()
{
    std::fprintf(stderr,
        "usage: qstshow <in.yuv> <width> <height> <out.raw> [--surface WxH] [--format 555|565] [--view l,t,r,b]\n"
        "               [--options hex] [--key mode,<10 bounds>] [--spot x,y,radius]\n");
    return 2;
}

// Finds the name by comparing function addresses; a formatter missing from the table prints as
// "?". A new formatter needs a row here to be reported by name.
const char* FormatterName(video::Formatter f)
{
    using namespace video;
    const struct {
        Formatter f;
        const char* name;
    } names[] = {
        { FormatPictureFull16, "Full16" },
        { FormatPictureFull16MMX, "Full16MMX" },
        { FormatPictureDouble16, "Double16" },
        { FormatPictureHalf16, "Half16" },
        { FormatPictureRotate16, "Rotate16" },
        { FormatPictureRotateHalf16, "RotateHalf16" },
        { FormatPictureSpot16, "Spot16" },
        { FormatPictureWide16, "Wide16" },
        { FormatPictureWideKeyed16, "WideKeyed16" },
        { FormatPictureWideFilled16, "WideFilled16" },
        { FormatPictureSizedSurface, "SizedSurface" },
        { FormatPictureGdi, "Gdi" },
        { FormatPictureNone, "None" },
    };
    for (const auto& n : names)
        if (n.f == f)
            return n.name;
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return Usage();
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    // Both sizes must be even because each chroma sample covers a 2 x 2 block of luma.
    if (width <= 0 || height <= 0 || width > 352 || height > 240 || width % 2 || height % 2)
        return Usage();
    std::vector<int> surfaceSize = { 640, 480 };
    std::vector<int> view = { 16, 0, 336, 240 };
    std::vector<int> key;
    std::vector<int> spot;
    bool rgb555 = false;
    std::uint32_t options = 0x80;
    // Options are read as name and value pairs, so a last name without a value is not looked at.
    for (int i = 5; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--surface")
            surfaceSize = Numbers(argv[i + 1]);
        else if (name == "--view")
            view = Numbers(argv[i + 1]);
        else if (name == "--format")
            rgb555 = std::strcmp(argv[i + 1], "555") == 0;
        else if (name == "--options")
            options = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 16));
        else if (name == "--key")
            key = Numbers(argv[i + 1]);
        else if (name == "--spot")
            spot = Numbers(argv[i + 1]);
        else
            return Usage();
    }
    // An empty key or spot means the option was not given. A key is the mode plus ten bounds,
    // hence 11 numbers.
    if (surfaceSize.size() != 2 || view.size() != 4 || (!key.empty() && key.size() != 11)
        || (!spot.empty() && spot.size() != 3))
        return Usage();

    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[4], "wb");
    if (in == nullptr || out == nullptr) {
        std::perror("qstshow");
        return 1;
    }

    video::DisplayServices services;
    // Collects the display code's debug messages instead of printing them. Any message at all
    // makes the final report say "computed" rather than "library".
    std::vector<std::string> debug;
    services.debugOutput = [&](const char* text) { debug.emplace_back(text); };
    video::NoOutputSurfaceLibrary noLibrary;
    services.surfaces = &noLibrary;
    // The binding points to the services, which in turn point to noLibrary and capture debug, so
    // all three are declared first and outlive it.
    video::DisplayBinding binding;
    binding.services = &services;
    platform::MemorySurface surface(static_cast<std::uint32_t>(surfaceSize[0]),
        static_cast<std::uint32_t>(surfaceSize[1]),
        rgb555 ? platform::PixelFormat::Rgb555() : platform::PixelFormat::Rgb565());

    // The decoder's first sequence header, then the game's calls.
    video::ResizeView(binding, width, height);
    video::ApplyDisplayOptions(binding, options);
    video::DefineWindow(binding, video::windowflag::kSurface, &surface);
    if (!key.empty()) {
        video::ChromaKeySpec spec;
        spec.mode = static_cast<std::uint32_t>(key[0]);
        // The order of these pointers is the order of the bounds on the command line: key[1] goes
        // to blockCrLow and key[10] to pixelCbHigh. Each value is cut to 8 bits, so 256 would
        // become 0.
        std::uint8_t* bounds[] = { &spec.blockCrLow, &spec.blockCrHigh, &spec.blockCbLow, &spec.blockCbHigh, &spec.yLow,
            &spec.yHigh, &spec.pixelCrLow, &spec.pixelCrHigh, &spec.pixelCbLow, &spec.pixelCbHigh };
        for (int i = 0; i < 10; ++i)
            *bounds[i] = static_cast<std::uint8_t>(key[static_cast<std::size_t>(i) + 1]);
        video::DefineChromaKey(binding, spec);
    }
    video::DefineView(binding, view[0], view[1], view[2], view[3]);
    // A refused spot light is only reported; the pictures are still drawn.
    if (!spot.empty() && video::DefineSpotLight(binding, spot[0], spot[1], spot[2]) != 0)
        std::fprintf(stderr, "qstshow: spot light refused\n");

    const std::size_t lumaSize = static_cast<std::size_t>(width) * height;
    // One picture is the luma plane plus two quarter-size chroma planes: 352 x 240 takes 84480 + 2
    // * 21120 = 126720 bytes.
    std::vector<std::uint8_t> frame(lumaSize * 3 / 2);
    int frames = 0;
    // A short read ends the loop, so an incomplete picture at the end of the input is neither
    // drawn nor counted.
    while (std::fread(frame.data(), 1, frame.size(), in) == frame.size()) {
        video::DisplayPicture picture;
        picture.luma = frame.data();
        picture.cb = frame.data() + lumaSize;
        picture.cr = frame.data() + lumaSize + lumaSize / 4;
        picture.lumaPitch = width;
        picture.chromaPitch = width / 2;
        picture.width = width;
        picture.height = height;
        // The binding keeps only the address of this loop-local picture, so it is set again for
        // each frame and cleared after the loop.
        binding.currentPicture = &picture;
        video::RedrawView(binding);
        // The whole surface is written for each picture, not just the view: 640 x 480 gives 614400
        // bytes a frame. Going row by row leaves out any padding the pitch adds.
        for (std::uint32_t y = 0; y < surface.Height(); ++y)
            std::fwrite(
                surface.Pixels().data() + static_cast<std::size_t>(y) * surface.Pitch(), 2, surface.Width(), out);
        ++frames;
    }
    binding.currentPicture = nullptr;
    std::fclose(in);
    // Closing flushes what is still buffered, so a full disk may show up only here; the result
    // therefore counts towards the exit status.
    const bool written = std::fclose(out) == 0;
    std::printf("formatter %s\ntable %s\nframes %d\n", FormatterName(binding.formatter),
        debug.empty() ? "library" : "computed", frames);
    // Input without a single complete picture also counts as failure.
    return written && frames > 0 ? 0 : 1;
}
