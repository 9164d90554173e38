/*
 * Shows the map with a looping animation chosen by level, then starts the maze. Activate reads
 * level once to choose the pictures, so it must be set before the switch to this screen. Each
 * Update either leaves for the run screen or draws one frame.
 */
#include "game/modes/GDAMapMode.h"

#include "engine/core/FrameClock.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/render/Screen.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "game/maze/GameSession.h"
#include "game/modes/LeaveLevel.h"
#include "game/modes/ScreenNames.h"
#include "platform/input/ScanCode.h"

#include <cstdio>
#include <string>
#include <vector>

namespace game {

// The ranges are tested in rising order, so each test needs only its upper bound: level 15 fails
// 11, passes 21 and gets pictures 9 to 17. Levels above 41 get picture 1 alone.
GDAMapMode::Pictures GDAMapMode::PicturesOf(std::uint32_t level)
{
    if (level == 0)
        return { 1, 2 };
    if (level <= 11)
        return { 1, 8 };
    if (level <= 21)
        return { 9, 17 };
    if (level <= 31)
        return { 18, 25 };
    if (level <= 41)
        return { 26, 35 };
    return { 1, 1 };
}

GDAMapMode::GDAMapMode()
    : engine::Menu(screen::kLevelMap)
{
}

GDAMapMode::~GDAMapMode() = default;

void GDAMapMode::Activate()
{
    backdrop_.raster.SetFileName(kBackdropFile);
    backdrop_.Activate();
    const Pictures pictures = PicturesOf(level);
    std::vector<std::string> files;
    std::vector<std::string> images;
    for (std::uint32_t n = pictures.first; n <= pictures.last; ++n) {
        char file[16];
        std::snprintf(file, sizeof file, kPictureFormat, n);
        files.emplace_back(file);
        // Images are numbered from 0 within this animation, while files keep their own number: for
        // level 15, picture 9 becomes image "0" and picture 17 image "8".
        images.push_back(std::to_string(n - pictures.first));
    }
    std::vector<const char*> fileNames;
    engine::AnimSpec loop { "0", -1, {} };
    // The c_str pointers are taken only once both vectors are full, because a growing vector moves
    // its strings and could leave earlier pointers dangling.
    for (std::size_t i = 0; i < files.size(); ++i) {
        fileNames.push_back(files[i].c_str());
        loop.frames.push_back({ images[i].c_str(), 0, 0, kTicksPerPicture });
    }
    animation_.reset(engine::MakeVisual(kAnimationName, fileNames, true, { loop }));
    animation_->Activate();
}

void GDAMapMode::Deactivate()
{
    animation_.reset();
    backdrop_.Deactivate();
    engine::Menu::Deactivate();
}

void GDAMapMode::Update()
{
    const bool key = engine::TheKeyboard
        && (engine::TheKeyboard->WasPressed(platform::dik::kSpace)
            || engine::TheKeyboard->WasPressed(platform::dik::kEscape));
    const bool joystick = engine::TheJoystick && engine::TheJoystick->WasPressed(kLeaveButton);
    const bool mouse = engine::TheMouse && engine::TheMouse->WasPressed(kLeaveButton);
    if (key || joystick || mouse || engine::ModeTime > kShowMs) {
        Deactivate();
        TearDownLevel(GameSession());
        engine::SwitchToScreen(nullptr, screen::kRun);
        // Deactivate has already let the backdrop go, so the drawing below must not run in this
        // frame.
        return;
    }
    backdrop_.Render();
    if (animation_)
        animation_->Draw(nullptr);
    engine::TheScreen().Flip();
}

} // namespace game
