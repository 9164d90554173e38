#pragma once

#include "engine/core/FrameClock.h"
#include "engine/input/Mouse.h"
#include "engine/testing/InputTestSupport.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/Gadget2D.h"
#include "tests/support/BmpFixture.h"

#include <initializer_list>
#include <string>

namespace engine::test {

// Puts the pointer on the middle of the gadget, where a player clicks it.
inline void PointAt(const Gadget2D& gadget)
{
    const InclusiveRect r = gadget.GetRect();
    MousePoint = { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}

// Gadgets on a 640x480 screen with the headless keyboard and mouse and a shown cursor. Pictures
// are single-colour bitmaps of any size ("W<w>H<h>.bmp" is written on demand).
class GadgetRig {
public:
    // `script`: the input script of the rig (a joystick to attach, say).
    explicit GadgetRig(const std::string& script = {})
        : rig(script)
    {
        OpenScreen640(rig.test.folder);
        rig.mouse->CurrentCursor = &cursor;
        cursor.SetVisible(true);
        FrameTime = 10;
        ModeTime = 0;
    }
    ~GadgetRig()
    {
        if (TheMouse)
            TheMouse->CurrentCursor = nullptr;
    }

    // An active visual of a w x h picture at (x, y) whose animations "0" to "6" all show it; "4"
    // plays twice two ticks once, as a click animation does.
    Object2D* Visual(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y)
    {
        const std::string file = "W" + std::to_string(w) + "H" + std::to_string(h) + ".bmp";
        rig.test.folder.Write(file, testsupport::Bmp24(w, h, [](int, int) { return 0x3060C0u; }));
        auto* visual = new Object2D();
        visual->AddImage(file.c_str(), "P", 0);
        for (const char* name : { "0", "1", "2", "3", "4", "5", "6" }) {
            const bool click = std::string(name) == "4";
            Anim2D* anim = visual->AddAnim(name, click ? 1 : 0);
            visual->AddFrame(*anim, "0", "P", 0, 0, click ? 2 : 1);
            if (click)
                visual->AddFrame(*anim, "1", "P", 0, 0, 2);
        }
        visual->SetPosition(x, y);
        visual->Activate();
        return visual;
    }

    // The input of one frame: keys held (and newly pressed when they were up), mouse button 0.
    void Frame(const std::vector<std::uint32_t>& keys = {}, bool button = false)
    {
        rig.Hold(keys);
        rig.input->Current().mouseButtons[0] = button;
        const ScreenPoint point = MousePoint;
        rig.Frame();
        MousePoint = point;
    }

    InputRig rig;
    Cursor cursor { 0, 0 };
};

inline const char* AnimOf(const Object2D* visual)
{
    return visual && visual->CurrentAnim() ? visual->CurrentAnim()->GetName().data() : "";
}

} // namespace engine::test
