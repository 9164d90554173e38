/*
 * Menu screens get their Back and Go buttons here, along with the per-frame test that turns a
 * button's state into an answer and a sound. A screen calls TakeClick or TakePress once a frame
 * for each button and acts when it returns true; both run the same code and differ only in the
 * state they wait for.
 */
#include "frontend/menus/MenuButtons.h"

#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/gadget/Button.h"

#include <cstdio>

namespace frontend {

engine::Button* MakeBackButton(std::int32_t y)
{
    auto* button = engine::MakeButton("BackButton", { "PS11B010.bmp", "PS11B020.bmp" }, true,
        { { engine::Button::kNormalAnim, -1, { { "NONE", 0, 0, 100 } } },
            { engine::Button::kHighlightAnim, -1, { { "0" } } }, { engine::Button::kPressedAnim, -1, { { "1" } } } });
    // Back is placed by moving the gadget, so its frames need no offsets, whereas Go puts its
    // coordinates into each frame.
    button->SetPosition(kBackGoX, y);
    return button;
}

engine::Button* MakeGoButton(std::int32_t y, bool dimmed)
{
    const std::int32_t x = kBackGoX;
    // The undimmed form has no disabled animation at all, so it suits only screens that never
    // disable the button.
    if (!dimmed) {
        return engine::MakeButton("GoButton", { "PS53B010.bmp", "PS53B020.bmp" }, true,
            { { engine::Button::kNormalAnim, -1, { { "NONE", x, y, 100 } } },
                { engine::Button::kHighlightAnim, -1, { { "0", x, y } } },
                { engine::Button::kPressedAnim, -1, { { "1", x, y } } } });
    }
    return engine::MakeButton("GoButton", { "PS53B010.bmp", "PS53B020.bmp", "PS53B030.bmp" }, true,
        { { engine::Button::kNormalAnim, -1, { { "NONE", x, y, 100 } } },
            { engine::Button::kHighlightAnim, -1, { { "0", x, y } } },
            { engine::Button::kPressedAnim, -1, { { "1", x, y } } },
            { engine::Button::kDisabledAnim, -1, { { "2", x, y } } } });
}

namespace {

// Takes the button's click when it is in `state`: the press itself, or the click that the button's
// update after the press took over.
bool TakeButtonState(engine::Button& button, std::uint8_t state, const char* selectSound, const char* rollSound)
{
    // A taken click returns before the roll test, so the select and roll sounds do not both start
    // in one call.
    if (button.Has(state)) {
        if (selectSound)
            PlayKey(selectSound);
        // Clearing the state makes the answer true once per click; left set, it would fire again
        // on the next call.
        button.ClearClick();
        button.RollOff();
        return true;
    }
    // Unlike the select sound, the roll sound is not tested for null.
    if (button.Has(engine::Gadget::kRollOnPending))
        PlayKey(rollSound);
    return false;
}

} // namespace

bool TakeClick(engine::Button& button, const char* selectSound, const char* rollSound)
{
    return TakeButtonState(button, engine::Gadget::kClickTimer, selectSound, rollSound);
}

bool TakePress(engine::Button& button, const char* selectSound, const char* rollSound)
{
    return TakeButtonState(button, engine::Gadget::kClicked, selectSound, rollSound);
}

void PlayKey(const char* key)
{
    engine::SoundManager().PlaySound(key, 0, true, true);
}

void PlayFromStart(engine::SoundInstance* sound)
{
    if (sound) {
        // Without the rewind, a sound that is kept and reused would not be sure to start at its
        // beginning.
        sound->Rewind();
        sound->Play();
    }
}

std::string NumberedName(const char* pattern, int n)
{
    char text[40];
    // The pattern must hold exactly one int conversion. The result is cut at 39 characters:
    // "PIC%02d" with 7 gives "PIC07".
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

} // namespace frontend
