#pragma once

#include "engine/core/ErrorBox.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Gadget2D.h"
#include "frontend/menus/MenuCursor.h"
#include "game/settings/ControllerConfig.h"
#include "game/settings/GamePrefs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace frontend::test {

// A menu screen's world in a temporary folder: plain pictures of any size, the label font
// "BWFONT", the menu cursor, the game preferences in SAVES and every error box recorded.
class ScreenTest : public testing::Test {
protected:
    // `script`: the input script (a joystick to attach, say).
    explicit ScreenTest(const std::string& script = {})
        : gadgets(script)
    {
        const std::string root = gadgets.rig.test.folder.Prefix();
        engine::SavesFolder = root + "SAVES/";
        engine::AudioFolder = root + "AUDIO/";
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            errors.push_back(text);
            return engine::ErrorBox::kAnswerGiveUp;
        });
        game::SetGamepadProbe(nullptr);
        game::GamePreferences().SetDefaults();
        Picture("BWFONT.BMP", 256, 60);
        auto* font = new engine::Font(8, 10);
        font->SetName("BWFONT");
        font->SetFileName("BWFONT.BMP");
        engine::FontList().Append(font);
        for (int i = 1; i <= 7; ++i)
            Picture("cursor0" + std::to_string(i) + ".bmp", 32, 32);
        MakeMenuCursor();
    }
    ~ScreenTest() override
    {
        DeleteMenuCursor();
        engine::ErrorBox::SetHandler(nullptr);
        game::SetGamepadProbe(nullptr);
        game::GamePreferences().SetDefaults();
    }

    void Picture(const std::string& name, int w, int h)
    {
        gadgets.rig.test.folder.Write(name, testsupport::Bmp24(w, h, [](int, int) { return 0x405080u; }));
    }
    // One frame of the main loop: the devices with these keys held and mouse button 0, then the
    // screen.
    void Frame(engine::Menu& screen, const std::vector<std::uint32_t>& keys = {}, bool button = false)
    {
        gadgets.Frame(keys, button);
        screen.Update();
    }
    // Points at the gadget and clicks it as a player does: a few frames over it, a press, a release.
    void Click(engine::Menu& screen, const engine::Gadget2D& gadget)
    {
        engine::test::PointAt(gadget);
        for (int i = 0; i < 3; ++i)
            Frame(screen);
        Frame(screen, {}, true);
        Frame(screen);
    }

    engine::test::GadgetRig gadgets;
    std::vector<std::string> errors;
};

} // namespace frontend::test
