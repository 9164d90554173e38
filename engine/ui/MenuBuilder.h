#pragma once

#include "engine/ui/gadget/Gadget.h"
#include "engine/ui/kaMenu.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

// The way a screen of 2D gadgets is built. A screen reads what its text file defines with
// ReadMenuFile, finds those gadgets by name with FindGadget, and builds the rest in code:
//
//     ReadMenuFile(*this, DataFolder.c_str(), "Options.txt");
//     auto* ok = MakeButton("OK", { "ok0.bmp", "ok1.bmp", "ok2.bmp", "ok3.bmp" }, 280, 400);
//     AddGadget(ok);
//     auto* title = FindGadget<TextBox>(*this, "TITLE");
//
// Everything made here belongs to whatever it is handed to (the screen, a gadget manager, a
// dialog), which deletes it.
namespace engine {

class Button;
class CheckBox;
class Object2D;

// One picture of a visual: the name of the animation it plays in, and its bitmap file.
struct Picture {
    const char* anim;
    const char* file;
};

// A visual with an animation for each animation name among `pictures`; several pictures of one
// name play in turn, each for `ticksPerPicture` frames. Animations loop, except the one named "4"
// (a button's dimmed look, a check box's click), which plays once. Every picture is drawn with
// its key colour transparent; the visual's corner is at (x, y).
Object2D* MakeVisual(
    std::initializer_list<Picture> pictures, std::int32_t x, std::int32_t y, std::int32_t ticksPerPicture = 1);

// A button's bitmaps: normal, under the pointer, pressed and dimmed.
struct ButtonPictures {
    const char* normal;
    const char* rollover;
    const char* pressed;
    const char* dimmed;

    // The same bitmap in every state (a slider's thumb, a scroll bar's arrows).
    static constexpr ButtonPictures Same(const char* file) { return { file, file, file, file }; }
};

// A button named `name` whose visual shows `pictures` with its corner at (x, y).
Button* MakeButton(const char* name, const ButtonPictures& pictures, std::int32_t x = 0, std::int32_t y = 0);

// One frame of an animation: the image it shows ("NONE" for none), where and for how many frames.
struct FrameSpec {
    const char* image;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t ticks = 1;
};

// One animation of a visual, with Anim2D's loop count; its frames are named "0", "1", ... in order.
struct AnimSpec {
    const char* name;
    std::int32_t loopCount;
    std::vector<FrameSpec> frames;
};

// A visual named `name` whose images, named "0", "1", ... in order, read `imageFiles`, all drawn
// with their key colour transparent or all opaque, and whose animations place and time those
// images frame by frame (a button drawn over a backdrop at its own place, a cursor's cycle).
Object2D* MakeVisual(
    const char* name, const std::vector<const char*>& imageFiles, bool transparent, const std::vector<AnimSpec>& anims);

// A still picture that fills the screen or dialog from its corner: a backdrop.
Object2D* MakeBackdrop(const char* name, const char* file, bool transparent);

// A button of that name over a visual of the same name, built as MakeVisual builds it.
Button* MakeButton(
    const char* name, const std::vector<const char*>& imageFiles, bool transparent, const std::vector<AnimSpec>& anims);

// A check box named `name` at (x, y); `pictures` are the bitmaps of its seven animations, in the
// order of CheckBox's animation names ("0" unchecked ... "6" checked and dimmed). Each picture
// shows for two frames, so that the click animation is seen.
CheckBox* MakeCheckBox(const char* name, const char* const (&pictures)[7], std::int32_t x, std::int32_t y);

// Names a gadget and answers it, so that building and naming fit in one expression.
template <typename G> G* WithName(G* gadget, const char* name)
{
    gadget->SetName(name);
    return gadget;
}

// The first gadget of the screen's chain with that name, if it is a G; else null.
template <typename G> G* FindGadget(const kaMenu& menu, std::string_view name)
{
    for (Gadget* gadget = menu.Gadgets(); gadget; gadget = gadget->Next()) {
        if (gadget->GetName() == name)
            return dynamic_cast<G*>(gadget);
    }
    return nullptr;
}

// Reads a screen's text file from `folder`: each "FONTS" section goes to FontList, each "MENU"
// section (a name, then the screen's text definition) to the screen. False when the file
// cannot be opened.
bool ReadMenuFile(kaMenu& menu, const char* folder, const char* fileName);

} // namespace engine
