/*
 * Moves the shared MousePoint by joystick or keyboard and makes the cursor's picture follow it. An
 * update picks the animation, steers, then clamps the result to the screen, in that order, so a
 * steered point is never left outside. The over-gadget flag lasts for one update and has to be set
 * again before the next one to keep the pointing picture.
 */
#include "engine/ui/gadget/Cursor.h"

#include "engine/core/FrameClock.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/render/Screen.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Object2D.h"

#include <algorithm>

namespace engine {

Cursor::Cursor(std::int32_t hotSpotX, std::int32_t hotSpotY)
    : hotSpotX_(hotSpotX)
    , hotSpotY_(hotSpotY)
{
}

Cursor::~Cursor()
{
    SetVisible(false);
    // The mouse refers to cursors by plain pointer, so both of its references are dropped before
    // this object goes away.
    if (TheMouse && TheMouse->CurrentCursor == this)
        TheMouse->CurrentCursor = nullptr;
    if (TheMouse && TheMouse->SavedCursor == this)
        TheMouse->SavedCursor = nullptr;
}

bool Cursor::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Gadget2D::IsKindOf(id);
}

ClassId Cursor::GetClassId() const
{
    return kClassId;
}

void Cursor::SetVisible(bool visible)
{
    visible_ = visible;
    if (visible)
        SetVisualAnim(kArrowAnim);
}

void Cursor::Update()
{
    if (Visual() == nullptr)
        return;
    ChooseAnim();
    Steer();
    KeepOnScreen();
    RunClickTimer();
    overGadget_ = false;
}

void Cursor::ChooseAnim()
{
    const Anim2D* current = Visual()->CurrentAnim();
    const char* wanted = overGadget_ ? kPointingAnim : kArrowAnim;
    // SetAnim restarts the animation, so it is called only on a change; calling it every frame
    // would hold the picture at its start.
    if (current == nullptr || current->GetName() != wanted)
        Visual()->SetAnim(wanted);
}

void Cursor::Steer()
{
    // The keyboard is asked only when the joystick gives no direction.
    DirectionCode code = TheJoystick ? TheJoystick->GetDirection() : direction::kNone;
    if (code == direction::kNone && TheKeyboard)
        code = TheKeyboard->GetDirection();
    step_ = std::min(step_, kMaximumStep);
    // The step is the frame time held between 4 and 8, but step_ has the last word: with step_ at
    // 8, a 16 ms frame moves 8 pixels and a 2 ms frame 4, while step_ at 3 gives 3.
    const std::int32_t amount = static_cast<std::int32_t>(std::min(std::max(FrameTime, kMinimumStep), step_));
    struct Move {
        std::int32_t dx, dy;
    };
    Move move {};
    switch (code) {
    case direction::kUp:
        move = { 0, -1 };
        break;
    case direction::kUpLeft:
        move = { -1, -1 };
        break;
    case direction::kLeft:
        move = { -1, 0 };
        break;
    case direction::kDownLeft:
        move = { -1, 1 };
        break;
    case direction::kDown:
        move = { 0, 1 };
        break;
    case direction::kDownRight:
        move = { 1, 1 };
        break;
    case direction::kRight:
        move = { 1, 0 };
        break;
    case direction::kUpRight:
        move = { 1, -1 };
        break;
    default:
        // Letting go restores the full step, so the next movement starts without a ramp.
        step_ = kMaximumStep;
        return;
    }
    MousePoint.x += move.dx * amount;
    MousePoint.y += move.dy * amount;
    MouseDelta.x = move.dx * amount;
    MouseDelta.y = move.dy * amount;
    ++step_;
}

void Cursor::KeepOnScreen()
{
    const InclusiveRect r = GetRect();
    const Screen& screen = TheScreen();
    // The outer max keeps the upper bound from falling below 0 when the picture is larger than the
    // screen, as std::clamp requires.
    const std::int32_t maxLeft
        = std::max<std::int32_t>(0, static_cast<std::int32_t>(screen.width) - (r.right - r.left));
    const std::int32_t maxTop
        = std::max<std::int32_t>(0, static_cast<std::int32_t>(screen.height) - (r.bottom - r.top));
    const std::int32_t left = std::clamp(MousePoint.x - hotSpotX_, 0, maxLeft);
    const std::int32_t top = std::clamp(MousePoint.y - hotSpotY_, 0, maxTop);
    // The clamped corner is written back to the pointer: with a hot spot at 5, a pointer at x 2
    // gives left -3, clamped to 0, and the pointer becomes 5.
    MousePoint.x = left + hotSpotX_;
    MousePoint.y = top + hotSpotY_;
    SetPosition(left, top);
}

void Cursor::Render()
{
    if (visible_)
        Gadget2D::Render();
}

} // namespace engine
