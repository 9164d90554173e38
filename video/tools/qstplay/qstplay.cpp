// qstplay: plays a movie file or http:// address through the movie library's exports, in the order
// the game uses them: open, options, the output surface, the view, speed 100, work until the end,
// close. With the sdl backend the pictures go to a window and the sound to the audio device; with
// PLATFORM_BACKEND=headless they go to a memory surface and to the headless wave-out (recorded
// with PLATFORM_WAVEOUT_RECORD), and PLATFORM_FIXED_STEP_MS lets the run go faster than real time.
// Escape ends playback, Space pauses and resumes. "Call again" is called again at once, as the game
// does: the library has already waited until its next picture is due.
//
//   qstplay <movie> [--options MASK:VALUES] [--view L,T,R,B] [--work-log FILE] [--dump FILE]
//           [--shot FILE.bmp] [--seek N] [display diagnostics]
//   qstplay --clip PATH:FIRST_VIRTUAL:FIRST_REAL [--clip ...] --seek N [options as above]
//
// --options (hexadecimal) are given to MPPSetOptions (default 490:480: sound at quality 1,
// adaptive strategy); --view is the view rectangle (default 16,0,336,240, the game's);
// --work-log writes one line per work result that showed or dropped a frame and one for the end:
// "<status>\t<frame>\t<type>\t<clock ms>\t<audio blocks>\t<strategy level>"; --dump appends the statistics line and
// the frame log (MPPDumpContents flags 0x18) before closing; --shot writes the surface after the
// last frame shown as a bitmap file; --seek starts play at frame N (MPSSeek); --clip entries make a
// clip list (MPSOpenVirtual) played from virtual frame N, which enters that frame's clip; play
// runs on into the clips after it.
// The display diagnostics (DisplayDiagnostics.h) choose another surface, hand the library a
// chroma key or a spot light and read back what it drew.

#include "platform/Backend.h"
#include "platform/draw/ScreenShotWriter.h"
#include "video/api/Quilst32.h"
#include "video/tools/qstplay/DisplayDiagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: qstplay <movie> [--options MASK:VALUES] [--view L,T,R,B] [--work-log FILE]"
                               " [--dump FILE] [--shot FILE.bmp] [--seek N] [--surface WxH] [--format 555|565]"
                               " [--fill COLOUR] [--key MODE,<10 bounds>] [--spot X,Y,R]"
                               " [--rectangle C,X,Y,HW,HH] [--bitmap TYPE,W,H,FILE] [--raw FILE]\n"
                               "       qstplay --clip PATH:FIRST_VIRTUAL:FIRST_REAL [--clip ...] --seek N [...]\n";
constexpr const char* kTitle = "qstplay";
constexpr std::uint32_t kSurfaceWidth = 640;
constexpr std::uint32_t kSurfaceHeight = 480;
constexpr std::uint32_t kSurfaceDepth = 16;
constexpr std::uint32_t kWindowIsSurface = 0x2;
constexpr std::uint32_t kDumpStatisticsAndLog = 0x18;
// Work results (low 16 bits) after which the movie goes on.
constexpr std::uint32_t kShown = 0x0103;
constexpr std::uint32_t kDropped = 0x010B;
constexpr std::uint32_t kCallAgain = 0x0106;
constexpr std::uint32_t kStopped = 0x0100;
constexpr std::size_t kFrameInfoSize = 20;

struct Arguments {
    std::string movie;
    std::uint32_t optionMask = 0x490;
    std::uint32_t optionValues = 0x480;
    QstRect view { 16, 0, 336, 240 };
    std::string workLog;
    std::string dump;
    std::string shot;
    std::int32_t seek = -1;
    std::vector<std::string> clipPaths;
    std::vector<QstClipEntry> clips;
    DisplayDiagnostics display;
};

// PATH:FIRST_VIRTUAL:FIRST_REAL; the path may hold colons of its own.
bool ParseClip(const std::string& text, Arguments& out)
{
    const std::size_t second = text.rfind(':');
    const std::size_t first
        = second == std::string::npos || second == 0 ? std::string::npos : text.rfind(':', second - 1);
    if (first == std::string::npos)
        return false;
    QstClipEntry entry { nullptr, 0, 0 };
    if (std::sscanf(text.c_str() + first + 1, "%d:%d", &entry.firstVirtual, &entry.firstReal) != 2)
        return false;
    out.clipPaths.push_back(text.substr(0, first));
    out.clips.push_back(entry);
    return true;
}

bool Parse(int argc, char** argv, Arguments& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool hasValue = i + 1 < argc;
        if (name == "--options" && hasValue) {
            if (std::sscanf(argv[++i], "%x:%x", &out.optionMask, &out.optionValues) != 2)
                return false;
        } else if (name == "--view" && hasValue) {
            QstRect& v = out.view;
            if (std::sscanf(argv[++i], "%d,%d,%d,%d", &v.left, &v.top, &v.right, &v.bottom) != 4)
                return false;
        } else if (name == "--work-log" && hasValue) {
            out.workLog = argv[++i];
        } else if (name == "--dump" && hasValue) {
            out.dump = argv[++i];
        } else if (name == "--shot" && hasValue) {
            out.shot = argv[++i];
        } else if (name == "--seek" && hasValue) {
            out.seek = std::atoi(argv[++i]);
        } else if (name == "--clip" && hasValue) {
            if (!ParseClip(argv[++i], out))
                return false;
        } else if (bool known = false; hasValue && out.display.Parse(name, argv[i + 1], known)) {
            ++i;
        } else if (known) {
            return false;
        } else if (out.movie.empty() && name.rfind("--", 0) != 0) {
            out.movie = name;
        } else {
            return false;
        }
    }
    for (std::size_t n = 0; n < out.clips.size(); ++n)
        out.clips[n].path = out.clipPaths[n].c_str();
    // A clip list has no player before a seek enters one of its clips.
    return out.clips.empty() ? !out.movie.empty() : out.movie.empty() && out.seek >= 0;
}

// The 640 x 480 16-bit surface the movie is written into: the primary surface of that display
// mode, or an off-screen surface when the mode cannot be set. A diagnostic surface of another
// size or format is always off-screen.
std::shared_ptr<platform::MemorySurface> MakeSurface(platform::Display& display, const DisplayDiagnostics& diagnostics)
{
    std::shared_ptr<platform::MemorySurface> surface;
    if (!diagnostics.CustomSurface()
        && display.SetDisplayMode({ kSurfaceWidth, kSurfaceHeight, kSurfaceDepth }) == platform::surfaceresult::kOk
        && display.CreatePrimary(false, surface) == platform::surfaceresult::kOk)
        return surface;
    const platform::PixelFormat format
        = diagnostics.rgb555 ? platform::PixelFormat::Rgb555() : platform::Display::FormatForDepth(kSurfaceDepth);
    if (display.CreateSurface(diagnostics.surfaceWidth, diagnostics.surfaceHeight, &format, surface)
        != platform::surfaceresult::kOk)
        return nullptr;
    return surface;
}

std::int32_t FrameNumber(const std::uint8_t* info)
{
    return static_cast<std::int32_t>(std::uint32_t { info[0] } | std::uint32_t { info[1] } << 8
        | std::uint32_t { info[2] } << 16 | std::uint32_t { info[3] } << 24);
}

bool WriteShot(platform::MemorySurface& surface, const std::string& path)
{
    std::vector<std::uint8_t> file;
    if (platform::EncodeScreenShot(surface, nullptr, file) != platform::surfaceresult::kOk)
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// Escape ends, Space pauses or resumes; false once playback is to end.
bool TakeKeys(platform::AppWindow& window, void* handle, bool& paused)
{
    platform::WindowMessage message;
    while (window.PeekMessage(message)) {
        if (message.message == platform::wm::kClose || message.message == platform::wm::kQuit)
            return false;
        if (message.message != platform::wm::kKeyDown)
            continue;
        if (message.wParam == platform::vk::kEscape)
            return false;
        if (message.wParam == platform::vk::kSpace) {
            if (paused)
                MPPSetPlaySpeed(handle, 100, 9999);
            else
                MPPPause(handle, nullptr);
            paused = !paused;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::unique_ptr<platform::Platform> platform = platform::CreatePlatform(platform::Environment::FromProcess());
    if (!platform) {
        std::fprintf(stderr, "qstplay: the platform backend cannot start\n");
        return 1;
    }
    QstSetPlatform(platform.get());
    platform::Display& display = *platform->display;
    (void)platform->window->Create(kTitle, static_cast<int>(kSurfaceWidth), static_cast<int>(kSurfaceHeight));
    if (!display.OpenWindow(kTitle, kSurfaceWidth, kSurfaceHeight)) {
        std::fprintf(stderr, "qstplay: no window\n");
        return 1;
    }
    std::shared_ptr<platform::MemorySurface> surface = MakeSurface(display, args.display);
    if (!surface) {
        std::fprintf(stderr, "qstplay: no surface\n");
        return 1;
    }
    args.display.Prepare(*surface);

    std::vector<std::uint8_t> handle(video::kSessionHandleSize, 0);
    const std::int32_t opened = args.clips.empty()
        ? MPSOpenAtOffsetNew(handle.data(), args.movie.c_str(), 0, 0, nullptr, -1)
        : MPSOpenVirtual(handle.data(), args.clips.data(), static_cast<std::int32_t>(args.clips.size()), 0);
    if (opened < 0) {
        std::fprintf(
            stderr, "qstplay: %s cannot be opened (%08X)\n", args.movie.c_str(), static_cast<unsigned>(opened));
        return 1;
    }
    if (args.seek >= 0) {
        const std::int32_t sought = MPSSeek(handle.data(), args.seek);
        if (sought < 0) {
            std::fprintf(stderr, "qstplay: seeking to %d failed (%08X)\n", args.seek, static_cast<unsigned>(sought));
            MPSClose(handle.data());
            return 1;
        }
    }
    MPPSetOptions(handle.data(), args.optionMask, args.optionValues, nullptr);
    QstWindowSpec spec { kWindowIsSurface, surface.get() };
    MPPDefineWindow(handle.data(), &spec);
    MPPDefineView(handle.data(), &args.view, 0);
    args.display.Apply(handle.data());
    MPPSetPlaySpeed(handle.data(), 100, 9999);

    std::FILE* log = args.workLog.empty() ? nullptr : std::fopen(args.workLog.c_str(), "w");
    platform::Clock& clock = *platform->clock;
    std::uint8_t info[kFrameInfoSize] = {};
    bool paused = false;
    int shown = 0;
    int dropped = 0;
    std::uint32_t result = 0;
    while (TakeKeys(*platform->window, handle.data(), paused)) {
        result = static_cast<std::uint32_t>(MPSWork(handle.data(), info));
        const std::uint32_t code = result & 0xFFFF;
        if (code == kShown || code == kDropped || (code != kCallAgain && code != kStopped)) {
            if (log)
                std::fprintf(log, "%08X\t%d\t%u\t%u\t%d\t%u\n", result, FrameNumber(info), info[8],
                    clock.Milliseconds(), info[11] == 255 ? -1 : int { info[11] }, info[10]);
        }
        if (code == kShown) {
            ++shown;
            display.Present();
        } else if (code == kDropped) {
            ++dropped;
        } else if (code == kStopped && paused) {
            clock.Sleep(1);
        } else if (code != kCallAgain) {
            break;
        }
    }
    if (log)
        std::fclose(log);
    if (!args.dump.empty())
        MPPDumpContents(handle.data(), args.dump.c_str(), kDumpStatisticsAndLog);
    const bool diagnosticsWritten = args.display.Finish(handle.data(), *surface);
    MPSClose(handle.data());
    if (!diagnosticsWritten) {
        std::fprintf(stderr, "qstplay: cannot write the display diagnostics\n");
        return 1;
    }
    if (!args.shot.empty() && !WriteShot(*surface, args.shot)) {
        std::fprintf(stderr, "qstplay: cannot write %s\n", args.shot.c_str());
        return 1;
    }
    std::printf("shown %d\ndropped %d\nend %08X\n", shown, dropped, result);
    return 0;
}
