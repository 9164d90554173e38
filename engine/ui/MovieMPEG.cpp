#include "engine/ui/MovieMPEG.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/core/TextFormat.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/render/Screen.h"
#include "engine/sound/MovieLibrary.h"
#include "engine/sound/SoundMgr.h"
#include "platform/input/ScanCode.h"

#include <array>
#include <string>

namespace engine {

namespace {

// Polls the input devices as the movie loop does, every pass: true when a stop key or button went
// down since the last poll. A key already down when the movie started does not count.
bool StopPressed()
{
    bool stop = false;
    if (TheJoystick) {
        TheJoystick->Update();
        stop = stop || TheJoystick->WasPressed(0) || TheJoystick->WasPressed(1);
    }
    if (TheMouse) {
        TheMouse->Update();
        stop = stop || TheMouse->WasPressed(0) || TheMouse->WasPressed(1);
    }
    if (TheKeyboard) {
        TheKeyboard->Update();
        stop
            = stop || TheKeyboard->WasPressed(platform::dik::kEscape) || TheKeyboard->WasPressed(platform::dik::kSpace);
    }
    return stop;
}

bool GoesOn(std::uint32_t status)
{
    const std::uint32_t code = status & 0xFFFF;
    return code == MovieMPEG::kPictureDrawn || code == MovieMPEG::kNothingDue || code == MovieMPEG::kWorkProgress;
}

// Shown once per run: without the library no movie can play, and the game goes on without them.
bool missingLibraryReported = false;

[[maybe_unused]] const bool kReportRegistered
    = globals::RegisterValue("missingLibraryReported", missingLibraryReported);

void ReportMissingLibrary()
{
    if (missingLibraryReported)
        return;
    missingLibraryReported = true;
    ErrorBox::Show(ErrorBox::kExclamation, ErrorBox::kOk, "Movies cannot be shown: " + MovieLibraryFailure() + ".");
}

} // namespace

std::uint32_t MovieMPEG::Play()
{
    const MovieLibraryExports* library = MovieLibrary();
    if (!library) {
        ReportMissingLibrary();
        return 0;
    }
    SoundMgr& sound = SoundManager();
    sound.ReleaseData();

    const std::string path = (MoviesFolder + std::string(GetFileName())).substr(0, kMaxPath - 1);
    std::array<std::uint8_t, video::kSessionHandleSize> handle {};
    std::array<std::uint32_t, kWorkInfoWords> workInfo {};
    const std::int32_t opened = library->open(handle.data(), path.c_str(), 0, 0, nullptr, -1);
    if (opened != 0) {
        if (opened == kReportedOpenFailure)
            ErrorBox::Show(ErrorBox::kExclamation, ErrorBox::kOk, FormatText(kOpenProblemText, { path }));
        sound.RestoreData();
        return 0;
    }

    // The options come first: setting them rebuilds the library's output, which would replace a
    // surface given before.
    library->setOptions(handle.data(), kOptionMask, kOptionValues, nullptr);
    Screen& screen = TheScreen();
    const QstWindowSpec window { kWindowIsSurface, static_cast<platform::Surface*>(screen.back.get()) };
    library->defineWindow(handle.data(), &window);
    library->defineView(handle.data(), &kView, 0);
    library->setPlaySpeed(handle.data(), kNormalSpeed, kSpeedValue);
    for (;;) {
        screen.ClearViewport();
        const auto status = static_cast<std::uint32_t>(library->work(handle.data(), workInfo.data()));
        if (status == kPictureDrawnStatus)
            screen.Flip();
        // The devices are polled in every pass, also in the one in which the movie ends.
        const bool stop = StopPressed();
        if (stop || !GoesOn(status))
            break;
    }
    library->close(handle.data());
    sound.RestoreData();
    return 0;
}

MovieMPEG& TheMovieMPEG()
{
    static MovieMPEG movie;
    return movie;
}

namespace {
[[maybe_unused]] const bool kMovieRegistered = globals::RegisterAccessedObject("TheMovieMPEG()::movie", TheMovieMPEG);
} // namespace

} // namespace engine
