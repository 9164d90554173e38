#pragma once

#include "engine/input/Input.h"
#include "platform/input/InputDevice.h"

#include <memory>

namespace engine {

class Cursor;

// A point or a movement in screen pixels.
struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The mouse point on the screen, moved by every mouse Update and kept on the screen's pixels; where
// the system shows its pointer over the program's window, the point is there.
extern ScreenPoint MousePoint;
// The movement of the last mouse Update (to the system's pointer, where it shows).
extern ScreenPoint MouseDelta;

// The system mouse: relative movement and four buttons (0 left, 1 right, 2 and 3 further ones).
class Mouse : public Input {
public:
    static constexpr ClassId kClassId = 0x2033;
    static constexpr std::int32_t kDefaultScreenWidth = 640;
    static constexpr std::int32_t kDefaultScreenHeight = 480;

    Mouse();
    ~Mouse() override;

    ClassId GetClassId() const override;
    bool IsA(std::uint32_t id) const override;

    // As the keyboard's, with an exclusive mouse that hides the system pointer while the program
    // has the focus.
    void Activate() override;
    void Deactivate() override;
    // Does nothing with the error word set or without a device. A failed read reports no movement
    // and keeps the buttons in both snapshots.
    void Update() override;
    DirectionCode GetDirection() const override;
    // The larger axis of this frame's movement as +-1.0, the other in proportion.
    void GetAxis(float& x, float& y) const override;
    bool WasPressed(std::uint32_t button) const override;
    bool WasReleased(std::uint32_t button) const override;
    bool IsDown(std::uint32_t button) const override;

    // The pointer jumps to this point of the screen: MousePoint, and the system's pointer where the
    // system shows it over the program's picture.
    void MoveTo(ScreenPoint point);

    void SaveCursor() { SavedCursor = CurrentCursor; }
    void RestoreCursor() { CurrentCursor = SavedCursor; }

    // The size of the display mode that MousePoint stays within.
    static void SetScreenSize(std::int32_t width, std::int32_t height);

    // The cursor now shown, not owned; screens and dialogs swap it.
    Cursor* CurrentCursor = nullptr;
    Cursor* SavedCursor = nullptr;

private:
    std::unique_ptr<platform::MouseDevice> device_;
    platform::MouseState state_;
    platform::MouseState previous_;
};

// The cursor the application's mouse shows now; null before the mouse exists.
Cursor* ShownCursor();

} // namespace engine
