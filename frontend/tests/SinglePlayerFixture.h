#pragma once

#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Gadget2D.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/tests/StandInScreen.h"
#include "game/maze/GameSession.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace frontend::test {

// The single-player screens over plain pictures, with their saves in the rig's folder and
// stand-ins for the screens they lead to. Error boxes are recorded.
class SinglePlayerTest : public testing::Test {
protected:
    SinglePlayerTest()
    {
        const std::string root = gadgets.rig.test.folder.Prefix();
        engine::SavesFolder = root + "SAVES\\";
        engine::DataRawFolder = root + "DATARAW\\";
        engine::DataFolder = root + "DATA\\";
        engine::AudioFolder = root + "AUDIO\\";
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            errors.push_back(text);
            return engine::ErrorBox::kAnswerGiveUp;
        });
        for (const char* name : kPictures)
            gadgets.rig.test.folder.Write(name, testsupport::Bmp24(40, 20, [](int, int) { return 0x405080u; }));
        MakeMenuCursor();
        // The list font: one-pixel cells are enough for the rows' texts.
        gadgets.rig.test.folder.Write("LISTFONT.BMP", testsupport::Bmp24(32, 4, [](int, int) { return 0xFFFFFFu; }));
        auto* font = new engine::Font(1, 1);
        font->SetName("LISTFONT");
        font->SetFileName("LISTFONT.BMP");
        engine::FontList().Append(font);
        game::GamePreferences().SetDefaults();
        game::PlayerPreferences().SetDefaults();
    }
    ~SinglePlayerTest() override { engine::ErrorBox::SetHandler(nullptr); }

    // Builds the screen into the screen list and makes it current.
    template <typename Screen> Screen* Enter(Screen* screen)
    {
        engine::ScreenList().Append(screen);
        engine::CurrentScreen = screen;
        screen->Activate();
        return screen;
    }
    StandInScreen* StandIn(const char* name)
    {
        auto* screen = new StandInScreen(name);
        engine::ScreenList().Append(screen);
        return screen;
    }
    // One frame of input, then the current screen's update.
    void Frame(bool button = false)
    {
        gadgets.Frame({}, button);
        engine::CurrentScreen->Update();
    }
    // Points at the gadget and clicks it as a player does; the click acts a frame after the press.
    void Click(const engine::Gadget2D& gadget)
    {
        engine::test::PointAt(gadget);
        for (int i = 0; i < 2; ++i)
            Frame();
        Frame(true);
        Frame();
        Frame();
    }
    std::string SavesFile(const std::string& name) const { return "SAVES/" + name; }
    bool Exists(const std::string& relative) const
    {
        return std::filesystem::exists(gadgets.rig.test.folder.Path() / relative);
    }

    static constexpr const char* kPictures[] = { "PS11B010.bmp", "PS11B020.bmp", "PS53B010.bmp", "PS53B020.bmp",
        "PS53B030.bmp", "PS42B000.BMP", "PS43B010.bmp", "PS43B020.bmp", "PS44B010.bmp", "PS44B020.bmp", "PS51B000.BMP",
        "PS26B001.BMP", "ps27b010.bmp", "ps27b020.bmp", "ps27b030.bmp", "ps28b010.bmp", "ps28b020.bmp", "ps28b030.bmp",
        "ps30b020.bmp", "ps31b020.bmp", "ps32b020.bmp", "PQ43B000.BMP", "PQ44B001.bmp", "PQ44B002.bmp", "PQ44B003.bmp",
        "PQ44B004.bmp", "PQ44B005.bmp", "scrlbar3.bmp", "sldrbar1.bmp", "uparrow1.bmp", "dnarrow1.bmp", "pick.bmp",
        "continue.BMP", "conty1.bmp", "conty2.bmp", "contn1.bmp", "contn2.bmp", "cursor01.bmp", "cursor02.bmp",
        "cursor03.bmp", "cursor04.bmp", "cursor05.bmp", "cursor06.bmp", "cursor07.bmp" };

    engine::test::GadgetRig gadgets;
    std::vector<std::string> errors;
};

} // namespace frontend::test
